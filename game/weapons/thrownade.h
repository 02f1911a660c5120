#pragma once
#include "game/weapons/nadethrower.h"

namespace eng {
class Text;
}
class ChangeWeapon;

// The third weapon on the arm: grenades from a stock of their own, kept
// across levels and runs and refilled by a rewarded video. Throws do not
// count as level shots; after a throw the arm goes back to the gun.
class ThrowNade : public NadeThrower {
  ENG_COMPONENT(ThrowNade)

 public:
  static constexpr const char* NadeKey = "CurrentNadeNumber";

  int32_t maxAmmo = 9999;
  eng::Ref<eng::Text> nadeText;
  eng::Ref<ChangeWeapon> changeWeapon;
  int32_t currentNadeNumber = 0;  // every grenade it can throw, the level's included
  // Of those, the grenades the level gives for this try: thrown first and
  // never saved.
  int32_t levelNades = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetNadeText(eng::Text* text);
  // Asks for a rewarded video; when it is watched, `ammo` grenades are added.
  void AddNade(int ammo);
  // Shows the stock as it is in memory (unlike the bazooka, no reload).
  void UpdateNadeNumberText();

 private:
  void Reward(int ammo);
  void SaveNades();
};
