/*
 * While the thrower's aiming line is enabled, LateUpdate plays the throw forward from throwPoint
 * in fixed time steps and gives the points to its own line. The strength is read from the
 * thrower's line as it stands, so the arc follows whatever was last drawn there.
 */
#include "game/weapons/nadearcpreview.h"

#include "engine/core/gameobject.h"
#include "engine/physics/physics2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"
#include "engine/time/time.h"
#include "game/level/physicslayers.h"
#include "game/weapons/nadethrower.h"
#include "game/weapons/projectile.h"

void NadeArcPreview::LateUpdate() {
  if (!line) return;
  bool aiming = thrower && thrower->isActiveAndEnabled() && thrower->throwPoint && thrower->lineRenderer &&
                thrower->lineRenderer->enabled() && mass > 0;
  line->SetEnabled(aiming);
  if (!aiming) return;
  eng::Vector3 m, t = thrower->throwPoint->position();
  if (!Projectile::PointerWorld(m)) return;
  eng::Vector2 d = eng::Vector2{m.x - t.x, m.y - t.y}.normalized();
  // An impulse divided by the mass is a speed: a strength of 20 and a mass of 2 start the arc at
  // 10 units a second.
  eng::Vector2 p{t.x, t.y}, v = d * (thrower->CurrentThrowForce() / mass);
  const float h = eng::Time::fixedDeltaTime;
  const eng::Vector2 g = eng::Physics2D::gravity();
  // Walls and ground stop the arc; bodies in the way are left to the throw.
  const int solid = 1 << PhysicsLayers::Level;
  points_.assign(1, {p.x, p.y, 0});
  for (float time = 0; time < seconds; time += h) {
    // Velocity goes first, so gravity already bends the first step; moving first would draw the
    // arc slightly too high.
    v = v + g * h;
    eng::Vector2 next = p + v * h;
    eng::Vector2 step = next - p;
    if (auto hit = eng::Physics2D::Raycast(p, step.normalized(), step.magnitude(), solid)) {
      points_.push_back({hit.point.x, hit.point.y, 0});
      break;
    }
    p = next;
    points_.push_back({p.x, p.y, 0});
  }
  line->SetPositions(points_);
}

ENG_REGISTER(Game, "", NadeArcPreview, eng::Behaviour) { t.Field("mass", &NadeArcPreview::mass); }
