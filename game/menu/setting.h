#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

// The settings panel's on/off toggles. Toggle i is stored under
// "ButtonState_" + i (1 on, 0 off, absent on) and labelled with its label's
// object name, ": " and "On" or "Off". Toggle 3 switches the death effects.
class Setting : public eng::Behaviour {
  ENG_COMPONENT(Setting)

 public:
  std::vector<eng::Ref<eng::Button>> buttons;
  std::vector<eng::Ref<eng::Text>> buttonTexts;  // never more than `buttons`

  static constexpr int kDeathEffects = 3;
  // Whether toggle `index` is on in the saved state (absent reads as on).
  static bool IsOn(int index);

  void Start() override;
  const std::vector<bool>& states() const { return buttonStates_; }
  void ToggleButton(int index);

 private:
  void RefreshLabels();
  std::vector<bool> buttonStates_;
};
