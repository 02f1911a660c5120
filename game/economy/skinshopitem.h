#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/math/vector3.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/skinmanager.h"

class ShopManager;

// One tile of the skins shop: the skin's head, its cost (white when the
// balance covers it, red when not) and a buy button while it is not owned,
// and the equipped markers while it is the selected skin. A refused purchase
// shakes the money display.
class SkinShopItem : public eng::Behaviour {
  ENG_COMPONENT(SkinShopItem)

 public:
  std::shared_ptr<SkinManager> skinManager;
  int32_t skinIndex = 0;
  eng::Ref<eng::Button> buyButton;
  eng::Ref<eng::Text> costText;
  eng::Ref<eng::GameObject> equippedIndicator;
  eng::Ref<eng::GameObject> equippedBanner;
  eng::Ref<eng::GameObject> backgroundImage;
  eng::Ref<eng::GameObject> lockImage;
  eng::Ref<ShopManager> shopManager;
  eng::Ref<eng::Text> skinNameText;  // may be absent
  eng::Ref<eng::Transform> moneyPanel;
  eng::Ref<eng::GameObject> childObject;  // its image shows the head
  eng::Vector3 moneyPanelOriginalPosition;

  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeMagnitude = 20;

  void Start() override;
  void Update() override;

  void OnSkinPressed();
  void OnBuyButtonPressed();
  void CheckUnlock();
  void UpdateEquippedIndicator();

  const Skin* skin() const { return skin_; }
  // Shakes running now.
  int shaking() const { return shakes_; }

 private:
  void ColourCost();
  void ShowName(const Skin& s);
  eng::Routine Shake();
  const Skin* skin_ = nullptr;
  int32_t shakes_ = 0;
};
