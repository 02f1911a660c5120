#include "game/weapons/rocket.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/weapons/explosion.h"
#include "game/weapons/explosive.h"

void Rocket::Start() { explosive = GetComponent<Explosive>(); }

void Rocket::Shoot(eng::Vector2 direction) {
  if (auto* rb = GetComponent<eng::Rigidbody2D>()) rb->SetVelocity(direction * speed);
  // Local +Y along the flight.
  transform()->SetEulerAngles({0, 0, std::atan2(direction.y, direction.x) * 57.29578f - 90});
}

void Rocket::OnCollisionEnter2D(const eng::Collision2D& /*collision*/) {
  // Two contacts in one step would blow the same rocket up twice; the first
  // one has already sent it away.
  if (gameObject()->pendingDestroy()) return;
  Explode();
  eng::Destroy(gameObject());
}

void Rocket::Explode() {
  if (!explosive) explosive = GetComponent<Explosive>();
  Explosion::Sweep({Explosion::Source::Rocket, gameObject(), radius, explosive.get(), &explosionEffect, &destroyVFXTemplate});
}

ENG_REGISTER(Game, "", Rocket, Projectile) {
  t.Field("speed", &Rocket::speed).Field("radius", &Rocket::radius).Method("Explode", &Rocket::Explode);
}
