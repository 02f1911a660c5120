#pragma once
#include "engine/core/component.h"

namespace eng {
class Button;
}
class ChangeWeapon;

// A bonus button of the level screen: three rockets or three grenades for a
// rewarded video, or the level's shots reloaded at once.
class VideoHelpPanel : public eng::Behaviour {
  ENG_COMPONENT(VideoHelpPanel)

 public:
  enum class BonusType : int32_t { Bazooka = 0, Grenade = 1, Reloading = 2 };
  static constexpr int kRefill = 3;

  BonusType bonus = BonusType::Bazooka;
  eng::Ref<eng::Button> triggerButton;
  eng::Ref<ChangeWeapon> weapons;

  void Start() override;

 private:
  void VideoBonus();
};
