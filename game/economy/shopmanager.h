#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/spriterenderer.h"
#include "engine/ui/image.h"
#include "game/economy/skinmanager.h"

class SkinShopItem;

// The shop panel: the character preview in the selected skin and the tiles.
// The preview parts are UI images on the panel.
class ShopManager : public eng::Behaviour {
  ENG_COMPONENT(ShopManager)

 public:
  eng::Ref<eng::Image> headRenderer, armRenderer, bodyRenderer;
  std::shared_ptr<SkinManager> skinManager;
  std::vector<eng::Ref<SkinShopItem>> skinShopItems;

  void Start() override;
  void Update() override;
  void UpdateAllEquippedIndicators();
};
