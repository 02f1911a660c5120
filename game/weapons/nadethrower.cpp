/*
 * Turns a held pointer into an aiming line and a release into a throw. The line renderer carries
 * the state between the two: DrawLine writes the hand and the capped end into it, and
 * CurrentThrowForce reads the distance back as the strength. The direction does not come from the
 * line; Throw works it out afresh from throwPoint to the pointer.
 */
#include "game/weapons/nadethrower.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/linerenderer.h"
#include "game/level/physicslayers.h"
#include "game/weapons/inputmanager.h"
#include "game/weapons/rotatearm.h"

namespace {
// Searches t and everything below it, depth first. An inactive object ends its branch, so a tagged
// arm that is switched off does not count.
bool TaggedArm(const eng::Transform* t) {
  if (!t->gameObject()->activeInHierarchy()) return false;
  if (t->gameObject()->CompareTag("ArmWithGun")) return true;
  for (int i = 0; i < t->childCount(); ++i)
    if (TaggedArm(t->GetChild(i))) return true;
  return false;
}
}  // namespace

bool NadeThrower::IsPointerOverArm(bool logHit) const {
  auto* cam = eng::Camera::main();
  if (!cam) return false;
  eng::Ray ray = cam->ScreenPointToRay({InputManager::MousePosition.x, InputManager::MousePosition.y, 0});
  // The fireable area holds every pointer it can fire at; it is not what
  // the pointer is "on".
  int mask = eng::Physics2D::DefaultRaycastLayers & ~(1 << PhysicsLayers::FireArea);
  eng::RaycastHit2D hit = eng::Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                                  eng::Physics2D::Infinity, mask);
  if (!hit) return false;
  eng::GameObject* go = hit.collider->gameObject();
  if (logHit) eng::Debug::Log("Hit detected on: " + go->name());
  if (!TaggedArm(go->transform())) return false;
  eng::Debug::Log("Mouse is over ArmWithGun");
  return true;
}

// The step back from the pointer is taken in 3D, so a difference in depth uses up part of it. With
// the hand at (0, 0, 0) and the pointer at (6, 0, -8), 10 apart, w is (-0.6, 0, 0.8) and p is 6 -
// 4.2 = 1.8 along x, which is where the line ends.
void NadeThrower::AimLine(eng::Vector3 hand, eng::Vector3 pointer, float maxDist, eng::Vector3& end) {
  eng::Vector3 w = (hand - pointer).normalized();
  eng::Vector2 p{pointer.x + kLineReach * w.x, pointer.y + kLineReach * w.y};
  eng::Vector2 q{p.x - hand.x, p.y - hand.y};
  // The cap keeps the line, and with it the strength of the throw, within maxDist.
  float len = std::min(q.magnitude(), maxDist);
  eng::Vector2 e = eng::Vector2{hand.x, hand.y} + q.normalized() * len;
  end = {e.x, e.y, 0};
}

eng::Vector3 NadeThrower::PointerWorld() const {
  auto* cam = eng::Camera::main();
  // Without a main camera the world origin stands in for the pointer.
  return cam ? cam->ScreenToWorldPoint({InputManager::MousePosition.x, InputManager::MousePosition.y, 0}) : eng::Vector3{};
}

void NadeThrower::ShowLine(bool on) {
  if (lineRenderer) lineRenderer->SetEnabled(on);
}

void NadeThrower::DrawLine() {
  if (!lineRenderer || !startPosition) return;
  eng::Vector3 s = startPosition->position();
  eng::Vector3 end;
  AimLine(s, PointerWorld(), maxDistance, end);
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, {s.x, s.y, 0});
  lineRenderer->SetPosition(1, end);
}

float NadeThrower::CurrentThrowForce() const {
  // A line with fewer than two points has no length to read, and maxDistance is the divisor below;
  // both cases give no strength.
  if (!lineRenderer || lineRenderer->positionCount() < 2 || maxDistance <= 0) return 0;
  eng::Vector3 a = lineRenderer->GetPosition(0), b = lineRenderer->GetPosition(1);
  // Linear in the line's length: with the defaults, 1.75 of 3.5 gives 10, and a full line gives
  // 20.
  return baseThrowForce * eng::Vector2{b.x - a.x, b.y - a.y}.magnitude() / maxDistance;
}

void NadeThrower::Throw() {
  if (!nadeTemplate || !throwPoint) return;
  eng::Vector3 m = PointerWorld(), t = throwPoint->position();
  eng::Vector2 d = eng::Vector2{m.x - t.x, m.y - t.y}.normalized();
  eng::GameObject* nade = eng::Instantiate(nadeTemplate, t, throwPoint->rotation());
  throwForce = CurrentThrowForce();
  if (auto* rb = nade ? nade->GetComponent<eng::Rigidbody2D>() : nullptr) rb->AddForce(d * throwForce, eng::ForceMode2D::Impulse);
  if (rotateArm) {
    eng::Debug::Log("Calling ArmRotate");
    rotateArm->ArmRotate();
  }
}

ENG_REGISTER(Game, "", NadeThrower, eng::Behaviour) {
  t.Field("maxDistance", &NadeThrower::maxDistance)
      .Field("baseThrowForce", &NadeThrower::baseThrowForce)
      .Field("throwForce", &NadeThrower::throwForce)
      .Field("canThrow", &NadeThrower::canThrow);
}
