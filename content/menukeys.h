#pragma once
// What a desktop player expects of the menu beyond the phone's taps: pages
// of level buttons that turn with the mouse wheel and the keyboard, Escape
// to close the open panel (and at the map view to ask to quit), short hints
// when something closed is pressed, and the sound settings applied.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/ui/text.h"

class UIManager;

namespace content {

// Shows one page of a level-select panel at a time. A page's buttons are
// made the first time it is shown (a menu has hundreds of level buttons, and
// most visits open no map), and refreshed from the saved state each time it
// is shown, as the menu does for the visible ones when a map is opened.
class LevelPages : public eng::Behaviour {
  ENG_COMPONENT(LevelPages)

 public:
  std::vector<eng::Ref<eng::GameObject>> pages;
  eng::Ref<eng::Text> pageText;
  int32_t page = 0;
  // Makes the buttons of page `index` under `into`.
  std::function<void(int index, eng::Transform* into)> fill;

  void OnEnable() override;
  void Update() override;
  void Turn(int by);
  void NextPage() { Turn(1); }
  void PreviousPage() { Turn(-1); }

 private:
  void ShowPage(int index);
  std::vector<bool> filled_;
};

// The menu's keys: Escape answers an open question "no", else closes the
// open panel. At the map view the quit question (listening there) takes it.
class MenuKeys : public eng::Behaviour {
  ENG_COMPONENT(MenuKeys)

 public:
  eng::Ref<UIManager> ui;

  void Update() override;
  void Back();
};

// A line of text near the bottom that disappears after a few seconds.
class HintLine : public eng::Behaviour {
  ENG_COMPONENT(HintLine)

 public:
  static inline eng::Ref<HintLine> Instance;
  eng::Ref<eng::GameObject> box;  // shown with the text, hidden after `seconds`
  eng::Ref<eng::Text> label;
  float seconds = 2.5f;

  void Awake() override;
  void Update() override;
  void Show(const std::string& text);

 private:
  float left_ = 0;
};

// Applies the sound toggles of the settings (0 effects, 1 music) to the
// audio every frame, so a change shows at once; plays the menu's music.
class AudioSettings : public eng::Behaviour {
  ENG_COMPONENT(AudioSettings)

 public:
  void Update() override;
};

void AddMenuKeys(UIManager* ui);
void AddAudioSettings(bool withMusic = true);

}  // namespace content
