/*
 * Hides its own object again on being enabled if the reward box would not show, and otherwise
 * waits for Open or Decline.
 */
#include "content/rewardboxoffer.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "game/ads/crazybox.h"

using namespace eng;

namespace content {

void RewardBoxOffer::OnEnable() {
  if (CrazyBoxManager::WouldShow()) return;
  Debug::Log("Reward box offer withheld: the ad gate would not show the box now");
  gameObject()->SetActive(false);
}

void RewardBoxOffer::Open() {
  // The offer closes first, so it is already inactive when the box is created.
  gameObject()->SetActive(false);
  CrazyBoxManager::CreateCarzyBox();
}

void RewardBoxOffer::Decline() { gameObject()->SetActive(false); }

}  // namespace content

ENG_REGISTER(Game, "content", content::RewardBoxOffer, eng::Behaviour) {
  t.Method("Open", &content::RewardBoxOffer::Open).Method("Decline", &content::RewardBoxOffer::Decline);
}
