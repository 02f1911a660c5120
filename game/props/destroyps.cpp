/*
 * Polls the particle system every frame and destroys the object once it is no longer alive;
 * without a system nothing is polled.
 */
#include "game/props/destroyps.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/particlesystem.h"

void DestroyPS::Update() {
  if (ps && !ps->IsAlive()) DestroySelf();
}

void DestroyPS::DestroySelf() { eng::Destroy(gameObject()); }

ENG_REGISTER(Game, "", DestroyPS, eng::Behaviour) { t.Method("DestroySelf", &DestroyPS::DestroySelf); }
