/*
 * Keeps ownership and the selection in PlayerPrefs under the skin's index, while the catalogue
 * itself stays in memory. That is why the changing methods can be const: they write to the store,
 * not to the object.
 */
#include "game/economy/skinmanager.h"

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"
#include "game/economy/skinshopitem.h"
#include "game/level/savekeys.h"

using eng::PlayerPrefs;

std::shared_ptr<SkinManager> SkinManager::Load(std::vector<Skin> skins) {
  auto asset = std::make_shared<SkinManager>();
  asset->skins = std::move(skins);
  // Index 0 is also the default selection, so it has to be owned from the start.
  if (!asset->IsUnlocked(0)) asset->Unlock(0);
  if (!Instance) Instance = asset;
  return asset;
}

// Neither checks the index nor saves; callers test ownership first and decide when to flush.
void SkinManager::SelectSkin(int skinIndex) const { PlayerPrefs::SetInt(SelectedSkin, skinIndex); }

int SkinManager::SelectedIndex() const { return PlayerPrefs::GetInt(SelectedSkin, 0); }

const Skin* SkinManager::GetSelectedSkin() const {
  int i = SelectedIndex();
  if (i < 0 || i >= static_cast<int>(skins.size())) return nullptr;
  return &skins[i];
}

void SkinManager::Unlock(int skinIndex) const { PlayerPrefs::SetInt(SaveKeys::SkinKey(skinIndex), 1); }

bool SkinManager::IsUnlocked(int skinIndex) const { return PlayerPrefs::GetInt(SaveKeys::SkinKey(skinIndex), 0) == 1; }

void SkinManager::UnlockSkin(SkinShopItem* item) const { UnlockSpecial(kDailyGiftSkin, item); }
void SkinManager::UnlockSkin2(SkinShopItem* item) const { UnlockSpecial(kVideoSkin, item); }

void SkinManager::UnlockSpecial(int skinIndex, SkinShopItem* item) const {
  if (IsUnlocked(skinIndex)) {
    eng::Debug::Log("Skin đã được mở khóa trước đó.");
    return;
  }
  Unlock(skinIndex);
  // A gift is kept even if the game dies right after it.
  PlayerPrefs::Save();
  eng::Debug::Log("Special skin unlocked ");
  // CheckUnlock reads ownership back from the store, so it must follow Unlock.
  if (item) item->CheckUnlock();
}
