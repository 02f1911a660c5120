/*
 * Requests one configured ad at the single moment ShowTime selects; Awake only attaches the click
 * listener. Passing false for restrictAD means the censor's rules do not hold the ad back, though
 * its look-ups still start.
 */
#include "game/ads/admaker.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/button.h"

void ADMaker::Awake() {
  auto* button = GetComponent<eng::Button>();
  if (!button || ShowTime != ADShowPoint::ButtonClick) return;
  button->onClick.AddListener(this, [this] { ADManager::ShowAD(AD, nullptr, false); });
}

void ADMaker::Start() {
  if (ShowTime == ADShowPoint::FirstActivation) ADManager::ShowAD(AD, nullptr, false);
}

void ADMaker::OnEnable() {
  if (ShowTime == ADShowPoint::EachEnable) ADManager::ShowAD(AD, nullptr, false);
}

ENG_REGISTER(Game, "", ADMaker, eng::Behaviour) {
  t.Field("ShowTime", &ADMaker::ShowTime).Field("AD", &ADMaker::AD);
}
