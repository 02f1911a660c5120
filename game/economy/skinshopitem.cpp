/*
 * Runs one shop tile from the shared catalogue, the saved ownership and the money holder.
 * CheckUnlock has to run first, because it resolves skin_, the catalogue entry the other methods
 * rely on and treat as "no skin" while null. A press on an owned tile selects it; the buy button
 * pays, unlocks and selects in one go. Both then ask the shop to refresh every tile's markers, as
 * the previously equipped tile must lose its own.
 */
#include "game/economy/skinshopitem.h"

#include "engine/core/random.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/economy/economymanager.h"
#include "game/economy/shopmanager.h"
#include "game/localization/localizor.h"

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Without a money holder the balance counts as 0, so any skin with a positive cost shows red.
int Balance() { return EconomyManager::Instance ? EconomyManager::Instance->GetCurrentMoney() : 0; }

}  // namespace

void SkinShopItem::Start() {
  // CheckUnlock resolves skin_ for the calls below and hides the equipped markers, so
  // UpdateEquippedIndicator must come last to show them again.
  CheckUnlock();
  ColourCost();
  if (skinManager)
    if (const Skin* selected = skinManager->GetSelectedSkin()) ShowName(*selected);
  UpdateEquippedIndicator();
}

// The balance can change without telling the tile, so the colour is worked out anew each frame.
void SkinShopItem::Update() { ColourCost(); }

void SkinShopItem::ColourCost() {
  if (!costText || !skin_) return;
  costText->color = Balance() >= skin_->cost ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0, 0, 1);
}

void SkinShopItem::ShowName(const Skin& s) {
  // A name missing from the text table is shown as its raw key.
  if (skinNameText) skinNameText->SetText(Localizor::GetLoc(s.nameSkin, true).value_or(s.nameSkin));
}

void SkinShopItem::CheckUnlock() {
  skin_ = skinManager && skinIndex >= 0 && skinIndex < static_cast<int>(skinManager->skins.size())
              ? &skinManager->skins[skinIndex]
              : nullptr;
  if (!skin_) return;
  if (childObject)
    if (auto* img = childObject->GetComponent<eng::Image>()) img->sprite = skin_->Head;
  if (moneyPanel) moneyPanelOriginalPosition = moneyPanel->localPosition();
  if (skinManager->IsUnlocked(skinIndex)) {
    if (buyButton) buyButton->gameObject()->SetActive(false);
    SetActive(backgroundImage, false);
    SetActive(lockImage, false);
  } else {
    if (buyButton) buyButton->gameObject()->SetActive(true);
    if (costText) costText->SetText(std::to_string(skin_->cost));
    SetActive(backgroundImage, true);
    SetActive(lockImage, true);
  }
  SetActive(equippedIndicator, false);
  SetActive(equippedBanner, false);
}

void SkinShopItem::UpdateEquippedIndicator() {
  // Both pointers lead into the same skins vector, so equal addresses mean equal indices.
  const bool equipped = skin_ && skinManager && skinManager->GetSelectedSkin() == skin_;
  SetActive(equippedIndicator, equipped);
  SetActive(equippedBanner, equipped);
}

void SkinShopItem::OnSkinPressed() {
  if (!skin_ || !skinManager->IsUnlocked(skinIndex)) return;
  skinManager->SelectSkin(skinIndex);
  if (shopManager) shopManager->UpdateAllEquippedIndicators();
  ShowName(*skin_);
}

void SkinShopItem::OnBuyButtonPressed() {
  if (!skin_ || !EconomyManager::Instance) return;
  // An owned skin is refused like one that is too dear, so it cannot be paid for twice.
  if (Balance() < skin_->cost || skinManager->IsUnlocked(skinIndex)) {
    StartCoroutine(Shake());
    return;
  }
  // Ownership and selection are written first, so the save of the money
  // makes them durable in the same transaction: a crash at any moment keeps
  // either the money or the skin, never loses both.
  skinManager->Unlock(skinIndex);
  skinManager->SelectSkin(skinIndex);
  EconomyManager::Instance->BuySkin(skin_->cost);
  if (buyButton) buyButton->gameObject()->SetActive(false);
  SetActive(backgroundImage, false);
  SetActive(lockImage, false);
  if (shopManager) shopManager->UpdateAllEquippedIndicators();
  ShowName(*skin_);
}

// Refused presses can overlap, so running shakes are counted rather than flagged.
eng::Routine SkinShopItem::Shake() {
  ++shakes_;
  float elapsed = 0;
  do {
    elapsed += eng::Time::deltaTime;
    if (moneyPanel) {
      float r = eng::Random::Range(-1.0f, 1.0f);
      // The offset, between -20 and 20 along x, is always taken from the resting position, so the
      // steps do not add up to a drift.
      moneyPanel->SetLocalPosition(moneyPanelOriginalPosition + eng::Vector3{r * kShakeMagnitude, 0, 0});
    }
    co_await eng::NextFrame{};
  } while (elapsed < kShakeSeconds);
  if (moneyPanel) moneyPanel->SetLocalPosition(moneyPanelOriginalPosition);
  --shakes_;
}

ENG_REGISTER(Game, "", SkinShopItem, eng::Behaviour) {
  t.Field("skinIndex", &SkinShopItem::skinIndex)
      .Property("shaking", [](const SkinShopItem& s) { return static_cast<int32_t>(s.shaking()); })
      .Method("OnSkinPressed", &SkinShopItem::OnSkinPressed)
      .Method("OnBuyButtonPressed", &SkinShopItem::OnBuyButtonPressed)
      .Method("CheckUnlock", &SkinShopItem::CheckUnlock)
      .Method("UpdateEquippedIndicator", &SkinShopItem::UpdateEquippedIndicator);
}
