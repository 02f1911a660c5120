/*
 * Switches the arm between its weapons by activating one child of the holder and deactivating the
 * last one, and lights the matching background. Start lists the children and resets everything to
 * the first weapon, then applies the requested starting weapon. The public switches go through
 * Switch and SetBackgrounds, which keep `currentWeaponIndex`, the active object and the
 * backgrounds in step.
 */
#include "game/weapons/changeweapon.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"

void ChangeWeapon::Start() {
  eng::Transform* holder = weaponHolder ? weaponHolder->transform() : nullptr;
  totalWeapon = holder ? holder->childCount() : 0;
  guns.assign(totalWeapon, {});
  for (int i = 0; i < totalWeapon; ++i) {
    guns[i] = holder->GetChild(i)->gameObject();
    // All weapons go off first, since the level may have left several active.
    guns[i]->SetActive(false);
  }
  if (!guns.empty() && guns[0]) {
    guns[0]->SetActive(true);
    currentGun = guns[0];
  }
  // Must be set before the starting switch below, as SwitchToGun2 and SwitchToNade return early
  // when their index is already current.
  currentWeaponIndex = 0;
  if (!gun2Background) gun2Background = eng::GameObject::Find("Gun2Background");
  if (!nadeBackground) nadeBackground = eng::GameObject::Find("NadeBackground");
  if (gun2Background) {
    gun2Background->SetActive(false);
    eng::Debug::Log("Gun2Background đã được tìm thấy và thiết lập lại.");
  }
  if (nadeBackground) {
    nadeBackground->SetActive(false);
    eng::Debug::Log("NadeBackground đã được tìm thấy và thiết lập lại.");
  }
  // Read just once, here, so it has to be set before Start runs; 0 keeps the first weapon.
  if (startWeaponIndex == 1) SwitchToGun2();
  if (startWeaponIndex == 2) SwitchToNade();
}

void ChangeWeapon::Switch(int target) {
  // The old weapon goes off before the new one comes on, so switching to the weapon already held
  // still ends with it active.
  if (currentWeaponIndex >= 0 && currentWeaponIndex < static_cast<int>(guns.size()) && guns[currentWeaponIndex])
    guns[currentWeaponIndex]->SetActive(false);
  currentWeaponIndex = target;
  if (target < static_cast<int>(guns.size()) && guns[target]) {
    guns[target]->SetActive(true);
    currentGun = guns[target];
  }
}

void ChangeWeapon::SetBackgrounds(bool gun2, bool nade) {
  if (gun2Background) gun2Background->SetActive(gun2);
  if (nadeBackground) nadeBackground->SetActive(nade);
}

void ChangeWeapon::SwitchToGun2() {
  if (currentWeaponIndex == 1) return;
  Switch(1);
  SetBackgrounds(true, false);
}

void ChangeWeapon::SwitchToNade() {
  if (currentWeaponIndex == 2) return;
  Switch(2);
  SetBackgrounds(false, true);
}

// Has no early return, unlike the other two, so it clears both backgrounds even when the first
// weapon is already held.
void ChangeWeapon::SwitchToFirstWeapon() {
  Switch(0);
  SetBackgrounds(false, false);
}

// Lights both backgrounds but leaves the weapon and its index alone; a later switch to a different
// weapon sets the backgrounds again.
void ChangeWeapon::PrepareForNextLevel() {
  if (gun2Background) {
    gun2Background->SetActive(true);
    eng::Debug::Log("gun2Background được bật.");
  }
  if (nadeBackground) nadeBackground->SetActive(true);
}

ENG_REGISTER(Game, "", ChangeWeapon, eng::Behaviour) {
  t.Field("totalWeapon", &ChangeWeapon::totalWeapon)
      .Field("currentWeaponIndex", &ChangeWeapon::currentWeaponIndex)
      .Property("currentGun", [](const ChangeWeapon& c) { return c.currentGun ? c.currentGun->name() : std::string(); })
      .Method("SwitchToGun2", &ChangeWeapon::SwitchToGun2)
      .Method("SwitchToNade", &ChangeWeapon::SwitchToNade)
      .Method("SwitchToFirstWeapon", &ChangeWeapon::SwitchToFirstWeapon)
      .Method("PrepareForNextLevel", &ChangeWeapon::PrepareForNextLevel);
}
