/*
 * Runs the shared step each frame and pays for a throw with UseShoot.
 */
#include "game/weapons/nadeweapon.h"

#include "engine/reflection/typeregistry.h"

void NadeWeapon::Update() {
  Step(false, [this](GameManager& gm) {
    if (!gm.HasEnoughShoot() || !gm.canShot) return;
    Throw();
    gm.UseShoot();
  });
}

ENG_REGISTER(Game, "", NadeWeapon, NadeThrower) {}
