#pragma once
#include "game/weapons/nadethrower.h"

// The thrower of the grenade levels: each throw costs one of the level's
// shots, like the gun. No stock, and it never switches weapon.
class NadeWeapon : public NadeThrower {
  ENG_COMPONENT(NadeWeapon)

 public:
  void Update() override;
};
