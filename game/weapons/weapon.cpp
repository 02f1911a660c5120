#include "game/weapons/weapon.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "game/level/gamemanager.h"
#include "game/weapons/inputmanager.h"
#include "game/weapons/laser.h"
#include "game/weapons/projectile.h"

void Weapon::Update() {
  if (TouchUI::IsPointerOverUI()) return;
  if (!InputManager::wasLeftMouseButtonReleased) return;
  auto* gm = GameManager::Instance.get();
  if (!gm || !gm->RaycastForCanFire()) return;
  if (gm->useNumberOfShoot >= gm->maxNumberOfShoot) return;
  if (!gm->canShot) return;
  Fire();
  gm->UseShoot();
  if (laser) laser->DeactivateLaser();
}

void Weapon::Fire() {
  auto* cam = eng::Camera::main();
  if (!cam || !projectileTemplate) return;
  eng::Vector3 p = cam->ScreenToWorldPoint({InputManager::MousePosition.x, InputManager::MousePosition.y, 0});
  eng::Vector3 g = transform()->position();
  eng::Vector3 muzzle = spawnPos ? spawnPos->position() : g;
  eng::GameObject* go = eng::Instantiate(projectileTemplate, muzzle, eng::Quaternion::identity());
  eng::Vector2 dir = eng::Vector2{p.x - g.x, p.y - g.y}.normalized();
  if (go)
    if (auto* projectile = go->GetComponent<Projectile>()) projectile->Shoot(dir);
  if (laser) laser->DeactivateLaser();
}

ENG_REGISTER(Game, "", Weapon, eng::Behaviour) {
  t.Property("hasLaser", [](const Weapon& w) { return static_cast<bool>(w.laser); });
}
