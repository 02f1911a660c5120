/*
 * While the pointer is held clear of the UI, Update casts a ray from just ahead of laserPos toward
 * target and stretches a two-point line to the hit or to full length. Update never hides the line:
 * that is left to DeactivateLaser, which has an effect only in the frame of the release.
 */
#include "game/weapons/laser.h"

#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"
#include "game/level/physicslayers.h"
#include "game/weapons/inputmanager.h"

int Laser::RayMask() {
  using namespace PhysicsLayers;
  return eng::Physics2D::DefaultRaycastLayers & ~((1 << FireArea) | (1 << Player) | (1 << BulletSolid) | (1 << BulletTrigger));
}

eng::Vector2 Laser::TargetPos() const {
  // With no marker wired the sight aims at the world origin.
  if (!target) return {0, 0};
  eng::Vector3 p = target->position();
  return {p.x, p.y};
}

void Laser::Update() {
  if (TouchUI::IsPointerOverUI() || !InputManager::IsLeftMousePressed) return;
  if (!lineRenderer || !laserPos) return;
  lineRenderer->SetEnabled(true);
  eng::Vector2 t = TargetPos();
  eng::Vector3 s3 = laserPos->position();
  eng::Vector2 s{s3.x, s3.y};
  eng::Vector2 d = t - s;
  eng::Vector2 u = d.normalized();
  // With laserPos at (2, 0) and the target at (10, 0) the line starts at (3, 0) and, with nothing
  // hit, ends at (53, 0), well past the target.
  eng::Vector2 o = s + u * kStartOffset;
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(o, d, kLength, RayMask());
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, {o.x, o.y, 0});
  eng::Vector2 end = o + u * kLength;
  if (hit) {
    eng::Collider2D* c = hit.collider.get();
    // A hit with another tag leaves the line at full length, drawn on through that collider.
    if (c->CompareTag("Wall") || c->CompareTag("FallBox") || c->CompareTag("Joint")) end = hit.point;
  }
  lineRenderer->SetPosition(1, {end.x, end.y, 0});
}

void Laser::DeactivateLaser() {
  if (InputManager::wasLeftMouseButtonReleased && lineRenderer) lineRenderer->SetEnabled(false);
}

ENG_REGISTER(Game, "", Laser, eng::Behaviour) {
  t.Property("shown", [](const Laser& l) { return l.lineRenderer ? l.lineRenderer->enabled() : false; })
      .Property("end", [](const Laser& l) {
        return l.lineRenderer && l.lineRenderer->positionCount() > 1 ? l.lineRenderer->GetPosition(1) : eng::Vector3();
      })
      .Method("DeactivateLaser", &Laser::DeactivateLaser);
}
