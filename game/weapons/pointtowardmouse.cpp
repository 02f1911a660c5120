/*
 * While the pointer is held over the fireable area, Update turns this object toward it and brings
 * the marker along. Otherwise it hides the marker and leaves the rotation as it was, except over
 * the UI, where neither changes.
 */
#include "game/weapons/pointtowardmouse.h"

#include <cmath>

#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/spriterenderer.h"
#include "game/level/gamemanager.h"
#include "game/weapons/inputmanager.h"

float PointTowardMouse::AimAngle(eng::Vector2 a, eng::Vector2 p) {
  // The angle is that from the pointer back to the pivot, less a quarter turn: a pivot at (0, 0)
  // and a pointer at (5, 0) give 180 - 90 = 90, which swings local -Y onto +X.
  return std::atan2(a.y - p.y, a.x - p.x) * 57.29578f - 90;
}

eng::Vector2 PointTowardMouse::MousePos() const {
  auto* cam = eng::Camera::main();
  if (!cam) return {};
  eng::Vector3 w = cam->ScreenToWorldPoint({InputManager::MousePosition.x, InputManager::MousePosition.y, 0});
  return {w.x, w.y};
}

void PointTowardMouse::Start() {
  // The player's template hands the marker over; an arm without one looks
  // for it by name.
  if (!targetObject) {
    targetObject = eng::GameObject::Find("icon_target");
    // Looked up only for a marker found by name. One handed over needs its renderer set too, or
    // Update shows it without moving it.
    if (targetObject) targetSpriteRenderer = targetObject->GetComponent<eng::SpriteRenderer>();
  }
  if (targetObject) targetObject->SetActive(false);
}

void PointTowardMouse::Update() {
  if (TouchUI::IsPointerOverUI()) return;
  auto* gm = GameManager::Instance.get();
  if (InputManager::IsLeftMousePressed && gm && gm->RaycastForCanFire()) {
    eng::Vector3 a = transform()->position();
    eng::Vector2 p = MousePos();
    transform()->SetRotation(eng::Quaternion::Euler(0, 0, AimAngle({a.x, a.y}, p)));
    if (targetObject) {
      targetObject->SetActive(true);
      if (targetSpriteRenderer) targetObject->transform()->SetPosition({p.x, p.y, 0});
    }
  } else if (targetObject) {
    targetObject->SetActive(false);
  }
}

ENG_REGISTER(Game, "", PointTowardMouse, eng::Behaviour) {
  t.Property("hasTarget", [](const PointTowardMouse& p) { return static_cast<bool>(p.targetObject); })
      .Property("angle", [](const PointTowardMouse& p) { return p.transform()->eulerAngles().z; });
}
