#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

// Creates a new enemy whenever the scene holds no object tagged "Enemy"
// (body parts and the dead count), at most once per delay. The level in
// play counts the new enemy toward its win.
class SpawnTarget : public eng::Behaviour {
  ENG_COMPONENT(SpawnTarget)

 public:
  eng::Prefab enemyTemplate;
  eng::Ref<eng::Transform> spawnPoint;
  float spawnDelay = 4;
  bool canSpawn = true;

  void Update() override;

 private:
  eng::Routine AllowAfterDelay();
};
