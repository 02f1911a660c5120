#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

class Laser;
class MuzzleFlash;

// The gun: one bullet toward the pointer per release over the fireable
// area, while the level allows shooting and has shots left.
class Weapon : public eng::Behaviour {
  ENG_COMPONENT(Weapon)

 public:
  eng::Prefab projectileTemplate;
  eng::Ref<eng::Transform> spawnPos;  // the muzzle
  eng::Ref<Laser> laser;
  eng::Ref<MuzzleFlash> muzzleFlash;  // may be none

  void Update() override;

 private:
  void Fire();
};
