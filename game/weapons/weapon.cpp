/*
 * Fires one projectile on a mouse release, provided the pointer is off the UI and the level
 * manager permits it. The checks all come before Fire, so a refused release uses up no shot;
 * UseShoot counts a shot after it is fired.
 */
#include "game/weapons/weapon.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/gamemanager.h"
#include "game/weapons/inputmanager.h"
#include "game/weapons/laser.h"
#include "game/weapons/muzzleflash.h"
#include "game/weapons/projectile.h"

void Weapon::Update() {
  if (TouchUI::IsPointerOverUI()) return;
  if (!InputManager::wasLeftMouseButtonReleased) return;
  auto* gm = GameManager::Instance.get();
  if (!gm || !gm->RaycastForCanFire()) return;
  // With 3 of 3 shots used, the release ends here.
  if (gm->useNumberOfShoot >= gm->maxNumberOfShoot) return;
  if (!gm->canShot) return;
  Fire();
  gm->UseShoot();
  if (laser) laser->DeactivateLaser();
}

void Weapon::Fire() {
  eng::Vector3 g = transform()->position();
  // Without a muzzle the gun's own position is passed instead.
  Projectile::FireTowardPointer(projectileTemplate, g, spawnPos ? spawnPos->position() : g);
  if (muzzleFlash) muzzleFlash->Flash();
  if (laser) laser->DeactivateLaser();
}

ENG_REGISTER(Game, "", Weapon, eng::Behaviour) {
  t.Property("hasLaser", [](const Weapon& w) { return static_cast<bool>(w.laser); });
}
