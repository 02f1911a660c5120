/*
 * Drives a row of on/off toggles whose states live in the saved preferences. Start loads the
 * states and binds each button to its index; a press then flips that state, stores it and redraws
 * the labels. One index ties together a toggle's button, label, state and key.
 */
#include "game/menu/setting.h"

#include <string>

#include "engine/core/gameobject.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/savekeys.h"
#include "game/localization/localizor.h"

namespace {
// The state reads in the player's language, like the toggle's name before it.
std::string StateWord(bool on) {
  const char* word = on ? "On" : "Off";
  // A word without a translation falls back to the English one.
  return Localizor::GetLoc(word).value_or(word);
}
}  // namespace

bool Setting::IsOn(int index) { return eng::PlayerPrefs::GetInt(SaveKeys::ButtonStateKey(index), 1) == 1; }

void Setting::Start() {
  // Sized by the buttons, so a null button still keeps its index and saved state.
  buttonStates_.assign(buttons.size(), true);
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttonStates_[i] = IsOn(static_cast<int>(i));
    if (buttons[i]) buttons[i]->onClick.AddListener(this, [this, i] { ToggleButton(static_cast<int>(i)); });
  }
  RefreshLabels();
}

void Setting::ToggleButton(int index) {
  // Before Start the state list is empty, so every index is turned away here.
  if (index < 0 || index >= static_cast<int>(buttonStates_.size())) return;
  buttonStates_[index] = !buttonStates_[index];
  eng::PlayerPrefs::SetInt(SaveKeys::ButtonStateKey(index), buttonStates_[index] ? 1 : 0);
  eng::PlayerPrefs::Save();
  RefreshLabels();
}

void Setting::RefreshLabels() {
  for (size_t i = 0; i < buttonTexts.size() && i < buttonStates_.size(); ++i)
    if (eng::Text* label = buttonTexts[i].get())
      label->SetText(label->gameObject()->name() + ": " + StateWord(buttonStates_[i]));
}

ENG_REGISTER(Game, "", Setting, eng::Behaviour) {
  t.Property("toggleCount", [](const Setting& s) { return static_cast<int32_t>(s.states().size()); });
}
