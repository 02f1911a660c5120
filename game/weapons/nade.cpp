/*
 * Start lights a fuse that ends in Explode, which can also be called from outside before then;
 * either way there is one sweep, and the object is destroyed after it.
 */
#include "game/weapons/nade.h"

#include "engine/core/gameobject.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "game/weapons/explosion.h"
#include "game/weapons/explosive.h"

void Nade::Awake() {
  rb = GetComponent<eng::Rigidbody2D>();
  explosive = GetComponent<Explosive>();
}

void Nade::Start() { countdown = StartCoroutine(Countdown(kFuse)); }

void Nade::OnDestroy() {
  if (countdown) StopCoroutine(countdown);
}

eng::Routine Nade::Countdown(float delay) {
  co_await eng::WaitForSeconds{delay};
  Explode();
}

void Nade::Explode() {
  if (hasExploded) return;
  // Set before the sweep, so a call that comes back here while the sweep runs does nothing.
  hasExploded = true;
  Explosion::Sweep({Explosion::Source::Grenade, gameObject(), radius, explosive.get(), &explosionEffect, &destroyVFXTemplate});
  eng::Destroy(gameObject());
}

ENG_REGISTER(Game, "", Nade, eng::Behaviour) {
  t.Field("radius", &Nade::radius).Field("hasExploded", &Nade::hasExploded).Method("Explode", &Nade::Explode);
}
