#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

// Keeps exactly one of the arm's weapons active: 0 the gun, 1 the bazooka
// ("Gun (1)"), 2 the grenades ("Nade"), in the weapon holder's child order.
class ChangeWeapon : public eng::Behaviour {
  ENG_COMPONENT(ChangeWeapon)

 public:
  int32_t totalWeapon = 1;
  int32_t currentWeaponIndex = 0;
  std::vector<eng::Ref<eng::GameObject>> guns;
  eng::Ref<eng::GameObject> weaponHolder;
  eng::Ref<eng::GameObject> currentGun;
  eng::Ref<eng::GameObject> gun2Background;
  eng::Ref<eng::GameObject> nadeBackground;
  // The weapon to take up once the arm is set up: the one the player held
  // before a restart or the next level (each level builds its own player).
  int32_t startWeaponIndex = 0;

  void Start() override;

  void SwitchToGun2();
  void SwitchToNade();
  void SwitchToFirstWeapon();
  void PrepareForNextLevel();

 private:
  void Switch(int target);
  void SetBackgrounds(bool gun2, bool nade);
};
