#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "game/level/gamemanager.h"
#include "game/weapons/inputmanager.h"

namespace eng {
class LineRenderer;
}
class RotateArm;

// What both grenade throwers share: the aiming line drawn from the hand while
// the pointer is held, whose length (up to maxDistance) sets the strength of
// the throw, and the throw itself toward the pointer. The two differ only in
// what a throw costs (ThrowNade: its own stock; NadeWeapon: a level shot).
class NadeThrower : public eng::Behaviour {
 public:
  // How far from the pointer's world point (on the camera plane) the raw
  // end of the line lies, back toward the hand.
  static constexpr float kLineReach = 7;

  eng::Ref<eng::LineRenderer> lineRenderer;
  eng::Ref<eng::Transform> startPosition;
  float maxDistance = 3.5f;
  eng::Ref<RotateArm> rotateArm;
  eng::Prefab nadeTemplate;
  eng::Ref<eng::Transform> throwPoint;
  float baseThrowForce = 20;
  float throwForce = 0;
  bool canThrow = true;

  // Whether the pointer lies on the player's arm (a collider whose object, or
  // an active object below it, is tagged "ArmWithGun").
  bool IsPointerOverArm(bool logHit) const;
  // The line from the hand: point 0 the hand, point 1 toward the pointer.
  static void AimLine(eng::Vector3 hand, eng::Vector3 pointer, float maxDistance, eng::Vector3& end);
  // The impulse of a throw with the line as drawn now.
  float CurrentThrowForce() const;

 protected:
  // The per-frame rule of both throwers; `tryThrow` pays for and makes a
  // throw on a release over the fireable area (false: nothing thrown).
  template <typename TryThrow>
  void Step(bool logHit, TryThrow tryThrow);
  void Throw();
  void ShowLine(bool on);
  void DrawLine();

 private:
  eng::Vector3 PointerWorld() const;
};

template <typename TryThrow>
void NadeThrower::Step(bool logHit, TryThrow tryThrow) {
  if (TouchUI::IsPointerOverUI()) return;
  if (IsPointerOverArm(logHit)) {
    ShowLine(false);  // a release on the arm throws nothing
    return;
  }
  if (!canThrow) return;
  auto* gm = GameManager::Instance.get();
  if (InputManager::wasLeftMouseButtonReleased && gm && gm->RaycastForCanFire() && gm->canShot) {
    tryThrow(*gm);
    ShowLine(false);  // thrown or not
  }
  if (InputManager::IsLeftMousePressed) {
    ShowLine(true);
    DrawLine();
  }
}
