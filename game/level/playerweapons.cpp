/*
 * Finds the weapons on the player by child path, hands them the HUD parts and returns the two
 * ammunition callbacks. Whatever is not found is skipped: with a null player the group is hidden
 * and both callbacks come back empty.
 */
#include "game/level/playerweapons.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/nadeweapon.h"
#include "game/weapons/thrownade.h"

namespace PlayerWeapons {

namespace {
template <typename T>
T* Under(eng::GameObject* player, const char* path) {
  if (!player) return nullptr;
  eng::Transform* t = player->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

AmmoActions Wire(eng::GameObject* player, const Hud& hud, int weaponIndex) {
  auto* changer = Under<ChangeWeapon>(player, "ArmWithGun");
  auto* bazooka = Under<Bazooka>(player, "ArmWithGun/Gun (1)");
  auto* thrower = Under<ThrowNade>(player, "ArmWithGun/Nade");
  // A NadeWeapon on the gun itself marks a grenade level. Its switcher keeps its own start weapon,
  // and the group stays hidden.
  bool grenadeLevel = Under<NadeWeapon>(player, "ArmWithGun/Gun") != nullptr;
  if (changer) {
    changer->gun2Background = hud.gun2Background;
    changer->nadeBackground = hud.nadeBackground;
    if (!grenadeLevel) changer->startWeaponIndex = weaponIndex;
  }
  if (bazooka && hud.ammoText) bazooka->SetAmmoText(hud.ammoText);
  if (thrower && hud.nadeText) thrower->SetNadeText(hud.nadeText);
  // Shown with an empty stock too: its "+3" offers are the only way to get
  // rockets and grenades.
  if (hud.group) hud.group->SetActive((bazooka || thrower) && !grenadeLevel);
  AmmoActions out;
  eng::Ref<Bazooka> b = bazooka;
  eng::Ref<ThrowNade> n = thrower;
  // The callbacks stay on HUD buttons and may outlive the weapon, so they test the Ref at each
  // call.
  if (bazooka) out.addAmmo = [b] { if (b) b->AddAmmo(3); };
  if (thrower) out.addNade = [n] { if (n) n->AddNade(3); };
  return out;
}

}  // namespace PlayerWeapons
