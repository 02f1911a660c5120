#include "content/winpaneloffers.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"
#include "game/level/levelads.h"

namespace content {

void WinPanelOffers::OnEnable() {
  paidWhenShown_ = LevelAds::RewardsPaid(LevelAds::Point::DoubleAwardVideo);
  GameManager* gm = GameManager::Instance.get();
  bool skipped = gm && !gm->hasWon;
  if (doubleMoney) doubleMoney->SetActive(!skipped);
  // The praise of the level before would stand next to the skip's 0 stars.
  if (skipped && praise) praise->SetText("");
}

void WinPanelOffers::Update() {
  if (doubleMoney && doubleMoney->activeSelf() && LevelAds::RewardsPaid(LevelAds::Point::DoubleAwardVideo) != paidWhenShown_)
    doubleMoney->SetActive(false);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::WinPanelOffers, eng::Behaviour) {}
