/*
 * Sets up the panel each time it is enabled, then watches the count of paid rewards each frame to
 * withdraw the doubling offer.
 */
#include "content/winpaneloffers.h"

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"
#include "game/level/levelads.h"

namespace content {

void WinPanelOffers::OnEnable() {
  paidWhenShown_ = LevelAds::RewardsPaid(LevelAds::Point::DoubleAwardVideo);
  GameManager* gm = GameManager::Instance.get();
  // With no game manager this counts as a real win, so the offer stays.
  bool skipped = gm && !gm->hasWon;
  if (doubleMoney) doubleMoney->SetActive(!skipped);
  // The praise of the level before would stand next to the skip's 0 stars.
  if (skipped && praise) praise->SetText("");
  PlaceButtons();
}

void WinPanelOffers::PlaceButtons() {
  if (!menu || !restart) return;
  bool withNext = next && next->activeSelf();
  // With the default spacing of 320, Menu and Restart stand at -320 and 0 beside Next, or at -160
  // and 160 without it. Their heights are kept.
  float half = withNext ? 0 : buttonSpacing / 2;
  for (auto [button, x] : {std::pair{menu.get(), -buttonSpacing + half}, {restart.get(), half}}) {
    auto* rt = static_cast<eng::RectTransform*>(button->transform());
    rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
  }
}

void WinPanelOffers::Update() {
  if (doubleMoney && doubleMoney->activeSelf() && LevelAds::RewardsPaid(LevelAds::Point::DoubleAwardVideo) != paidWhenShown_)
    doubleMoney->SetActive(false);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::WinPanelOffers, eng::Behaviour) {}
