/*
 * Turns collisions into damage and sets off the bomb's explosion at most once. A bullet skips the
 * health, while other contacts wear it down by their impact speed. Both paths call Explode and
 * then destroy the object.
 */
#include "game/props/bom.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/physics/collision2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/weapons/explosion.h"
#include "game/weapons/explosive.h"

void Bom::Awake() { currentHealth = maxHealth; }

void Bom::Start() { explosive = GetComponent<Explosive>(); }

void Bom::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject();
  // Destruction is only pending after a hit, so further contacts can still arrive and are ignored
  // here.
  if (!other || gameObject()->pendingDestroy()) return;
  if (other->CompareTag("Bullet")) {
    Explode();
    eng::Destroy(gameObject());
    return;
  }
  float damage = collision.relativeVelocity().magnitude();
  // Impact speed is the damage. With the defaults a speed of 1 does nothing, while 4 takes health
  // from 10 to 6.
  if (damage > damageThreshold) {
    eng::Debug::Log(eng::ToText(damage));
    TakeDamage(damage);
  }
}

void Bom::TakeDamage(float damageAmount) {
  currentHealth -= damageAmount;
  eng::Debug::Log("takedame");
  if (currentHealth <= 0) {
    Explode();
    eng::Destroy(gameObject());
  }
}

void Bom::Explode() {
  if (hasExploded) return;
  // Set before the sweep, so a neighbouring bomb's explosion reaching back finds it set and the
  // two cannot trigger each other endlessly.
  hasExploded = true;
  // A bomb set off before its first frame has not looked its explosive up yet.
  if (!explosive) explosive = GetComponent<Explosive>();
  Explosion::Sweep({Explosion::Source::Bomb, gameObject(), radius, explosive.get(), &explosionEffect, &destroyVFXTemplate});
}

ENG_REGISTER(Game, "", Bom, eng::Behaviour) {
  t.Field("maxHealth", &Bom::maxHealth)
      .Field("damageThreshold", &Bom::damageThreshold)
      .Field("currentHealth", &Bom::currentHealth)
      .Field("radius", &Bom::radius)
      .Field("hasExploded", &Bom::hasExploded)
      .Method("Explode", &Bom::Explode);
}
