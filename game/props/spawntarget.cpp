#include "game/props/spawntarget.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"

void SpawnTarget::Update() {
  if (!canSpawn || !enemyTemplate || !spawnPoint || eng::GameObject::FindWithTag("Enemy")) return;
  eng::Instantiate(enemyTemplate, spawnPoint->position(), spawnPoint->rotation());
  canSpawn = false;
  StartCoroutine(AllowAfterDelay());
}

eng::Routine SpawnTarget::AllowAfterDelay() {
  co_await eng::WaitForSeconds{spawnDelay};
  canSpawn = true;
}

ENG_REGISTER(Game, "", SpawnTarget, eng::Behaviour) {
  t.Field("spawnDelay", &SpawnTarget::spawnDelay).Field("canSpawn", &SpawnTarget::canSpawn);
}
