/*
 * Keeps one grenade count made of a saved stock and the level's own grenades, and spends it one
 * per throw. Waking loads the sum; a throw or a reward changes it, then refreshes the label and
 * saves. Just the stock part, the count minus levelNades, goes to PlayerPrefs.
 */
#include "game/weapons/thrownade.h"

#include <algorithm>

#include "engine/core/findobjects.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "game/level/levelads.h"
#include "game/weapons/changeweapon.h"

using eng::PlayerPrefs;

void ThrowNade::Awake() {
  // levelNades has to be set before this runs, because the sum is taken here.
  currentNadeNumber = (PlayerPrefs::HasKey(NadeKey) ? PlayerPrefs::GetInt(NadeKey) : 0) + levelNades;
  UpdateNadeNumberText();
  changeWeapon = eng::FindObjectOfType<ChangeWeapon>();
}

void ThrowNade::OnEnable() {
  if (currentNadeNumber > 0) canThrow = true;
}

void ThrowNade::Update() {
  Step(true, [this](GameManager&) {
    if (currentNadeNumber <= 0) return;
    Throw();
    if (changeWeapon && changeWeapon->currentWeaponIndex == 2) changeWeapon->SwitchToFirstWeapon();
    currentNadeNumber -= 1;
    // With 5 in all and 2 from the level, a throw leaves 4 and 1, so the saved stock stays 3.
    if (levelNades > 0) levelNades -= 1;
    UpdateNadeNumberText();
    SaveNades();
    if (currentNadeNumber == 0) canThrow = false;
  });
}

void ThrowNade::SaveNades() {
  PlayerPrefs::SetInt(NadeKey, currentNadeNumber - levelNades);
  PlayerPrefs::Save();
}

void ThrowNade::SetNadeText(eng::Text* text) {
  nadeText = text;
  UpdateNadeNumberText();
}

void ThrowNade::UpdateNadeNumberText() {
  if (nadeText) nadeText->SetText(eng::ToText(currentNadeNumber));
}

void ThrowNade::AddNade(int ammo) {
  // The callback may run later, so it tests this reference before using the object.
  eng::Ref<ThrowNade> self = this;
  LevelAds::Show(LevelAds::Point::AddGrenadeVideo, [self, ammo] {
    if (self) self->Reward(ammo);
  });
}

void ThrowNade::Reward(int ammo) {
  // At the default limit, 9998 plus 3 stops at 9999.
  currentNadeNumber = std::clamp(currentNadeNumber + ammo, 0, maxAmmo);
  if (currentNadeNumber > 0) canThrow = true;
  UpdateNadeNumberText();
  SaveNades();
  if (GameManager::Instance) GameManager::Instance->TurnOffAddPanel();
}

ENG_REGISTER(Game, "", ThrowNade, NadeThrower) {
  t.Field("currentNadeNumber", &ThrowNade::currentNadeNumber)
      .Field("levelNades", &ThrowNade::levelNades)
      .Field("maxAmmo", &ThrowNade::maxAmmo)
      .Method("UpdateNadeNumberText", &ThrowNade::UpdateNadeNumberText);
}
