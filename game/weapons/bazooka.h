#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace eng {
class Text;
}
class ChangeWeapon;
class Laser;
class MuzzleFlash;

// The second weapon: one rocket toward the pointer per release, from a stock
// of its own that outlives levels and runs and is refilled by a rewarded
// video. It ignores the level's shot count; after each rocket the arm goes
// back to the gun.
class Bazooka : public eng::Behaviour {
  ENG_COMPONENT(Bazooka)

 public:
  static constexpr const char* AmmoKey = "BazookaCurrentAmmo";

  eng::Prefab projectileTemplate;
  eng::Ref<eng::Transform> spawnPos;
  float shootDelay = 0.5f;
  eng::Ref<Laser> laser;
  eng::Ref<MuzzleFlash> muzzleFlash;  // may be none
  int32_t maxAmmo = 9999;
  eng::Ref<eng::Text> ammoText;
  eng::Ref<ChangeWeapon> changeWeapon;
  int32_t currentAmmo = 0;  // every rocket it can fire, the level's included
  // Of those, the rockets the level gives for this try: fired first and
  // never saved, so a level's gift cannot be carried off to other levels.
  int32_t levelAmmo = 0;
  bool canShoot = true;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetAmmoText(eng::Text* text);
  // Asks for a rewarded video; when it is watched, `ammo` rockets are added.
  void AddAmmo(int ammo);
  // Shows the stored stock and the level's rockets on the label (reloading
  // the stock first); nothing without a label.
  void UpdateAmmoText();

 private:
  void Fire();
  void Reward(int ammo);
  void SaveAmmo();
  eng::Routine Rearm();
};
