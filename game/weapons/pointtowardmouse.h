#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/math/vector2.h"

namespace eng {
class SpriteRenderer;
}

// Turns the player's arm toward a pointer held over the fireable area, and
// shows the aim marker ("icon_target") under it.
class PointTowardMouse : public eng::Behaviour {
  ENG_COMPONENT(PointTowardMouse)

 public:
  eng::Ref<eng::GameObject> targetObject;
  eng::Ref<eng::SpriteRenderer> targetSpriteRenderer;

  void Start() override;
  void Update() override;

  // z of the arm's rotation that turns its local -Y toward `pointer`.
  static float AimAngle(eng::Vector2 pivot, eng::Vector2 pointer);

 private:
  eng::Vector2 MousePos() const;
};
