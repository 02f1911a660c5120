/*
 * Refreshes the preview every frame from the saved selection, so it needs no notice of a change.
 * The tiles' markers are updated only on request: once at Start, and whenever a tile selects or
 * buys a skin.
 */
#include "game/economy/shopmanager.h"

#include "engine/reflection/typeregistry.h"
#include "game/economy/skinshopitem.h"

void ShopManager::Start() { UpdateAllEquippedIndicators(); }

void ShopManager::Update() {
  const Skin* s = skinManager ? skinManager->GetSelectedSkin() : nullptr;
  // With no valid selection the preview keeps its last sprites.
  if (!s) return;
  if (headRenderer) headRenderer->sprite = s->Head;
  if (armRenderer) armRenderer->sprite = s->Arm;
  if (bodyRenderer) bodyRenderer->sprite = s->Body;
}

void ShopManager::UpdateAllEquippedIndicators() {
  for (auto& item : skinShopItems)
    if (item) item->UpdateEquippedIndicator();
}

ENG_REGISTER(Game, "", ShopManager, eng::Behaviour) {
  t.Property("tileCount", [](const ShopManager& s) { return static_cast<int32_t>(s.skinShopItems.size()); })
      .Method("UpdateAllEquippedIndicators", &ShopManager::UpdateAllEquippedIndicators);
}
