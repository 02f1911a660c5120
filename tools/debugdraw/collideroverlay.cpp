/*
 * A key press flips one flag, and while it is set each update walks the active scene from its
 * roots, so objects spawned later are picked up too. The visualizers added on the way are
 * remembered, and hiding destroys just those.
 */
#include "tools/debugdraw/collideroverlay.h"

#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"

void ColliderOverlay::Awake() {
  eng::Input::EnsureSubsystem();
  actions_ = eng::InputActionAsset::CreateDefault();
  toggle_ = actions_->FindAction("DebugOverlay");
}

void ColliderOverlay::Update() {
  if (toggle_.WasPressedThisFrame()) Show(!shown_);
  if (!shown_) return;
  if (eng::Scene* scene = eng::SceneManager::GetActiveScene())
    for (eng::GameObject* root : scene->GetRootGameObjects()) Cover(root);
}

void ColliderOverlay::Show(bool on) {
  shown_ = on;
  if (on) return;
  for (auto& v : added_) {
    // A covered object may have been destroyed while the overlay was shown.
    if (!v) continue;
    if (eng::LineRenderer* line = v->line()) eng::Destroy(line);
    eng::Destroy(v.get());
  }
  added_.clear();
}

void ColliderOverlay::Cover(eng::GameObject* go) {
  // Stopping at an existing visualizer keeps the walk, repeated each frame, from adding a second
  // one.
  if (!go->activeInHierarchy() || go->GetComponent<ColliderVisualizer>()) return;
  if (!go->GetComponentInChildren<eng::Collider2D>() && !go->GetComponentInChildren<eng::Collider>()) return;
  // The visualizer would take over an existing line and overwrite its points.
  if (!go->GetComponent<eng::LineRenderer>()) {
    added_.emplace_back(go->AddComponent<ColliderVisualizer>());
    return;
  }
  for (eng::Transform* child : go->transform()->children()) Cover(child->gameObject());
}

namespace debugdraw {
void AddColliderOverlay() { eng::GameObject::Create("ColliderOverlay")->AddComponent<ColliderOverlay>(); }
}  // namespace debugdraw

ENG_REGISTER(Game, "", ColliderOverlay, eng::Behaviour) {}
