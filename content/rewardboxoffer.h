#pragma once
// The pop-up the repeating ad timer brings: an offer to open the reward box.
// The box itself asks the ad gate before it shows, so an offer made while the
// gate refuses would be a button that does nothing; the offer asks the same
// question as it opens and steps aside instead.
#include "engine/core/component.h"

namespace content {

class RewardBoxOffer : public eng::Behaviour {
  ENG_COMPONENT(RewardBoxOffer)

 public:
  void OnEnable() override;
  // What "Open" does: closes the offer and shows the box.
  void Open();
  void Decline();
};

}  // namespace content
