#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

class SkinShopItem;

// One character skin of the catalogue.
struct Skin {
  int32_t cost = 0;
  eng::Sprite Body;
  eng::Sprite Head;  // also the shop tile's icon
  eng::Sprite Arm;
  std::string nameSkin;  // a key of the text table
};

// The skin catalogue and ownership: a data asset shared by every user (the
// shop, its tiles, the player in a level). A skin's index in `skins` is its
// identity in the saved state. Skin 0 is always owned.
class SkinManager {
 public:
  static inline std::shared_ptr<SkinManager> Instance;
  static constexpr const char* Prefix = "Skin_";
  static constexpr const char* SelectedSkin = "SelectedSkin";
  // The two skins with their own free unlock (a daily gift, a rewarded video).
  static constexpr int kDailyGiftSkin = 9;
  static constexpr int kVideoSkin = 12;

  std::vector<Skin> skins;

  // What loading the asset does: skin 0 owned, and the first asset loaded
  // becomes the instance.
  static std::shared_ptr<SkinManager> Load(std::vector<Skin> skins);

  void SelectSkin(int skinIndex) const;
  // The selected skin, or null when "SelectedSkin" is outside the catalogue.
  const Skin* GetSelectedSkin() const;
  int SelectedIndex() const;
  void Unlock(int skinIndex) const;
  bool IsUnlocked(int skinIndex) const;
  // Free unlocks of the special skins 9 and 12; the tile shows the owned look.
  void UnlockSkin(SkinShopItem* skinShopItem) const;
  void UnlockSkin2(SkinShopItem* skinShopItem) const;

 private:
  void UnlockSpecial(int skinIndex, SkinShopItem* item) const;
};
