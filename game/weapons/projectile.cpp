/*
 * Turns the pointer's screen position into a world point and that into a shot: FireTowardPointer
 * creates the object, then starts it through the virtual Shoot.
 */
#include "game/weapons/projectile.h"

#include "engine/core/gameobject.h"
#include "engine/render/camera.h"
#include "game/weapons/inputmanager.h"

bool Projectile::PointerWorld(eng::Vector3& out) {
  auto* cam = eng::Camera::main();
  if (!cam) return false;
  out = cam->ScreenToWorldPoint({InputManager::MousePosition.x, InputManager::MousePosition.y, 0});
  return true;
}

Projectile* Projectile::FireTowardPointer(const eng::Prefab& projectileTemplate, eng::Vector3 pivot, eng::Vector3 muzzle) {
  eng::Vector3 p;
  if (!projectileTemplate || !PointerWorld(p)) return nullptr;
  eng::GameObject* go = eng::Instantiate(projectileTemplate, muzzle, eng::Quaternion::identity());
  // A pointer exactly on the pivot gives the zero direction, which is still passed to Shoot.
  eng::Vector2 dir = eng::Vector2{p.x - pivot.x, p.y - pivot.y}.normalized();
  Projectile* projectile = go ? go->GetComponent<Projectile>() : nullptr;
  if (projectile) projectile->Shoot(dir);
  return projectile;
}
