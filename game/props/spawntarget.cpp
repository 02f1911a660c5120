#include "game/props/spawntarget.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/enemy.h"
#include "game/level/gamemanager.h"

void SpawnTarget::Update() {
  if (!canSpawn || !enemyTemplate || !spawnPoint || eng::GameObject::FindWithTag("Enemy")) return;
  eng::GameObject* spawned = eng::Instantiate(enemyTemplate, spawnPoint->position(), spawnPoint->rotation());
  // The level counts its enemies once, as it starts: one that comes later
  // has to be added, or it could never stand between the player and a win.
  Enemy* enemy = spawned ? spawned->GetComponent<Enemy>() : nullptr;
  if (GameManager* gm = GameManager::Instance.get(); gm && enemy && !gm->hasWon && !gm->hasLost)
    gm->enemylist.emplace_back(enemy);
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
