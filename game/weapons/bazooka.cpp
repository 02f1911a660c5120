/*
 * Fires rockets on pointer release and keeps their count in two parts: a saved stock and the
 * level's gift. `currentAmmo` is the sum of both, and the preferences hold the stock alone. A shot
 * or a reward changes the counts first, then saves, then refreshes the label, because the refresh
 * reloads the stock from the preferences.
 */
#include "game/weapons/bazooka.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"
#include "game/level/levelads.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/inputmanager.h"
#include "game/weapons/laser.h"
#include "game/weapons/muzzleflash.h"
#include "game/weapons/projectile.h"

using eng::PlayerPrefs;

void Bazooka::Awake() {
  currentAmmo = (PlayerPrefs::HasKey(AmmoKey) ? PlayerPrefs::GetInt(AmmoKey) : 0) + levelAmmo;
  UpdateAmmoText();
  changeWeapon = eng::FindObjectOfType<ChangeWeapon>();
  eng::Debug::Log(eng::ToText(currentAmmo));
}

void Bazooka::OnEnable() {
  if (currentAmmo > 0) canShoot = true;
}

void Bazooka::Update() {
  if (TouchUI::IsPointerOverUI() || !InputManager::wasLeftMouseButtonReleased || !canShoot) return;
  auto* gm = GameManager::Instance.get();
  // The count is checked besides `canShoot`, since Rearm sets that flag again even after the last
  // rocket.
  if (!gm || !gm->RaycastForCanFire() || currentAmmo < 1) return;
  Fire();
  currentAmmo -= 1;
  // With 5 stored and 2 from the level, the count starts at 7. The first two shots leave 6 and 5
  // and still save 5; the third leaves 4 and saves 4.
  if (levelAmmo > 0) levelAmmo -= 1;
  SaveAmmo();
  UpdateAmmoText();
  if (currentAmmo == 0) canShoot = false;
}

void Bazooka::Fire() {
  eng::Vector3 pivot = transform()->position();
  Projectile::FireTowardPointer(projectileTemplate, pivot, spawnPos ? spawnPos->position() : pivot);
  if (muzzleFlash) muzzleFlash->Flash();
  canShoot = false;
  // Has to start before the switch below, which can deactivate this weapon.
  StartCoroutine(Rearm());
  if (laser) laser->DeactivateLaser();
  // Deactivating the bazooka stops the re-arm; selecting it again with
  // rockets left re-arms it.
  if (changeWeapon && changeWeapon->currentWeaponIndex == 1) changeWeapon->SwitchToFirstWeapon();
}

eng::Routine Bazooka::Rearm() {
  co_await eng::WaitForSeconds{shootDelay};
  canShoot = true;
}

void Bazooka::SaveAmmo() {
  PlayerPrefs::SetInt(AmmoKey, currentAmmo - levelAmmo);
  PlayerPrefs::Save();
}

void Bazooka::SetAmmoText(eng::Text* text) {
  ammoText = text;
  UpdateAmmoText();
}

void Bazooka::UpdateAmmoText() {
  if (!ammoText) return;
  // Saving must come first: with no level rockets, an unsaved shot from 5 to 4 would be read back
  // as 5.
  currentAmmo = PlayerPrefs::GetInt(AmmoKey, 0) + levelAmmo;
  ammoText->SetText(eng::ToText(currentAmmo));
}

void Bazooka::AddAmmo(int ammo) {
  eng::Ref<Bazooka> self = this;
  // The answer can come after the bazooka is gone, so the callback holds a Ref and checks it
  // before paying out.
  LevelAds::Show(LevelAds::Point::AddBazookaVideo, [self, ammo] {
    if (self) self->Reward(ammo);
  });
}

void Bazooka::Reward(int ammo) {
  // The cap covers the level's rockets too: 9998 plus 3 gives 9999.
  currentAmmo = std::clamp(currentAmmo + ammo, 0, maxAmmo);
  if (currentAmmo > 0) canShoot = true;
  SaveAmmo();
  UpdateAmmoText();
  if (GameManager::Instance) GameManager::Instance->TurnOffAddPanel();
}

ENG_REGISTER(Game, "", Bazooka, eng::Behaviour) {
  t.Field("currentAmmo", &Bazooka::currentAmmo)
      .Field("canShoot", &Bazooka::canShoot)
      .Field("levelAmmo", &Bazooka::levelAmmo)
      .Field("maxAmmo", &Bazooka::maxAmmo)
      .Field("shootDelay", &Bazooka::shootDelay)
      .Method("UpdateAmmoText", &Bazooka::UpdateAmmoText);
}
