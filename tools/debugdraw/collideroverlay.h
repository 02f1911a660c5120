#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/inputaction.h"
#include "tools/debugdraw/collidervisualizer.h"

namespace eng {
class GameObject;
}

// F3 (the "DebugOverlay" action) shows or hides the collision shapes of
// everything in the running level: a collider visualizer on each top object
// that has colliders, and on objects that appear later (bullets, grenades)
// while it is shown. An object that draws a line of its own (a laser sight,
// a bullet's trail) keeps it; its children are outlined instead.
class ColliderOverlay : public eng::Behaviour {
  ENG_COMPONENT(ColliderOverlay)

 public:
  void Awake() override;
  void Update() override;
  void Show(bool on);
  bool shown() const { return shown_; }

 private:
  void Cover(eng::GameObject* go);

  std::shared_ptr<eng::InputActionAsset> actions_;
  eng::InputAction toggle_;
  bool shown_ = false;
  std::vector<eng::Ref<ColliderVisualizer>> added_;
};

namespace debugdraw {
// Adds the level scene's collider overlay object.
void AddColliderOverlay();
}  // namespace debugdraw
