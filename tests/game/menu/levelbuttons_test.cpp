// The five level-button classes, settings toggles and the level label.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "content/art/stock.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/enemychildren.h"
#include "game/menu/levelnumber.h"
#include "game/menu/levelselection.h"
#include "game/localization/languageselector.h"
#include "game/menu/setting.h"
#include "tests/game/menu/menu_rig.h"

using eng::PlayerPrefs;

namespace {

// Gives each test empty in-memory preferences and an empty scene with build index 1, the one a
// pressed level button loads. The preferences are reset on the way out as well, so stored wins and
// stars do not leak into other tests.
struct ButtonRig {
  eng::testing::Harness h;
  ButtonRig() {
    PlayerPrefs::ResetForTesting();
    PlayerPrefs::OpenInMemory();
    eng::SceneManager::RegisterScene(1, "Level", [] {});
  }
  ~ButtonRig() { PlayerPrefs::ResetForTesting(); }

  // A button as the menu lays it out: named by its level, a number label,
  // a lock and three star images.
  template <typename T>
  T* Make(int n) {
    eng::Staging staging;
    // The number is passed on through the object's name alone: Make(7) creates an object called
    // "7", and the tests expect levelId() and the number label to show 7.
    auto* go = eng::GameObject::CreateUI(std::to_string(n));
    go->AddComponent<eng::Image>();
    go->AddComponent<eng::Button>();
    eng::GameObject::CreateUI("Number", go->transform())->AddComponent<eng::Text>();
    auto* lock = eng::GameObject::CreateUI("Lock", go->transform())->AddComponent<eng::Image>();
    auto* b = go->AddComponent<T>();
    b->lockImage = lock;
    b->starSprite = art::Get("star");
    for (int s = 0; s < 3; ++s) {
      auto* star = eng::GameObject::CreateUI("Star" + std::to_string(s + 1), go->transform());
      star->AddComponent<eng::Image>()->sprite = art::Get("star_empty");
      // Stars are kept as objects rather than images, because a closed level hides the whole
      // object. Their order here decides which ones light up first.
      b->stars.emplace_back(star);
    }
    return b;
  }
};

// One row per button class, so that the same tests run on all of them. A null pressed or closed
// text means that no such log line is checked for that class.
struct Family {
  const char* name;
  std::function<LevelButton*(ButtonRig&, int)> make;
  GameMode mode;
  const char* pressed;
  const char* closed;
};

// The last two classes share the FriendlyFire mode, and with it the save keys and the pressed
// message. Each lambda converts its own class to the common LevelButton pointer.
const Family kFamilies[] = {
    {"Classic", [](ButtonRig& r, int n) { return r.Make<LevelSelection>(n); }, GameMode::Classic, "Button Pressed!",
     "Level is locked, cannot load scene."},
    {"Hostage", [](ButtonRig& r, int n) { return r.Make<HostageLevelSelection>(n); }, GameMode::Hostage,
     "Button Pressed for Hostage Level!", "Hostage Level is locked, cannot load scene."},
    {"Nade", [](ButtonRig& r, int n) { return r.Make<NadeLevelSelection>(n); }, GameMode::Nade, nullptr, nullptr},
    {"FF", [](ButtonRig& r, int n) { return r.Make<FFLevelSelection>(n); }, GameMode::FriendlyFire,
     "Button Pressed for FriendlyFire Level!", nullptr},
    {"FFBtn", [](ButtonRig& r, int n) { return r.Make<LevelSelectBtn>(n); }, GameMode::FriendlyFire,
     "Button Pressed for FriendlyFire Level!", nullptr},
};

class LevelButtons : public ::testing::TestWithParam<Family> {};

// A level is opened by the result of the one before it, so the win and star values for button 7
// are stored under level 6.
TEST_P(LevelButtons, OpenOnlyWhenTheLevelBeforeIsWonWithStarsAtLeastZero) {
  const Family& f = GetParam();
  // The win value must be exactly 1, as the closed row with 2 shows. Zero stars are enough, but -1
  // keeps the level closed even after a win.
  struct Case {
    int win, stars;
    bool open;
  } cases[] = {{1, 0, true}, {1, 3, true}, {1, -1, false}, {0, 3, false}, {2, 3, false}};
  for (const Case& c : cases) {
    // A new rig for each row matters because an open button stays open, and because stored values
    // would otherwise carry over.
    ButtonRig r;
    PlayerPrefs::SetInt(SaveKeys::WinKey(f.mode, 6), c.win);
    PlayerPrefs::SetInt(SaveKeys::StarKey(f.mode, 6), c.stars);
    PlayerPrefs::SetInt(SaveKeys::StarKey(f.mode, 7), 2);
    LevelButton* b = f.make(r, 7);
    r.h.Step();
    EXPECT_EQ(b->levelId(), 7);
    EXPECT_EQ(b->levelText->text(), "7");
    // Both updates are called directly, status before image, because the picture is drawn from the
    // unlocked flag that the status check sets.
    b->UpdateLevelStatus();
    b->UpdateLevelImage();
    EXPECT_EQ(b->unlocked, c.open) << "win " << c.win << " stars " << c.stars;
    EXPECT_EQ(b->lockImage->gameObject()->activeSelf(), !c.open);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(b->stars[s]->activeSelf(), c.open);
      // The images show the level's own stars, not those of the level before. Level 7 has 2
      // stored, so indexes 0 and 1 show "star" and index 2 shows "star_empty", whatever level 6
      // has.
      if (c.open) {
        EXPECT_EQ(b->stars[s]->GetComponent<eng::Image>()->sprite.name(), s < 2 ? "star" : "star_empty");
      }
    }
    // The check never closes an open button.
    PlayerPrefs::SetInt(SaveKeys::WinKey(f.mode, 6), 0);
    b->UpdateLevelStatus();
    EXPECT_EQ(b->unlocked, c.open);
  }
}

TEST_P(LevelButtons, PressingSelectsAnOpenLevelAndRefusesAClosedOne) {
  const Family& f = GetParam();
  for (bool open : {false, true}) {
    ButtonRig r;
    LevelButton* b = f.make(r, 12);
    // The flag is set by hand, with no win stored for level 11. It survives the step because the
    // status check does not close an open button.
    b->unlocked = open;
    r.h.Step();
    // Start-up messages are dropped, so what is found below comes from the press itself.
    r.h.log.Clear();
    b->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::HasKey(SaveKeys::SelectedLevelKey(f.mode)), open);
    if (f.pressed) {
      // The pressed message is expected for a closed level too, so it must be logged whether or
      // not the button is locked.
      EXPECT_TRUE(r.h.log.Contains(f.pressed));
    }
    if (f.closed) {
      EXPECT_EQ(r.h.log.Contains(f.closed), !open);
    }
    if (!open) {
      // A refused press must leave nothing waiting to be saved, and the check above shows that it
      // selects no level.
      EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
      continue;
    }
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::SelectedLevelKey(f.mode)), 12);
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kSelectedMode), SaveKeys::ModeText(f.mode));
    EXPECT_TRUE(r.h.log.Contains(std::string("SelectedMode set to: ") + SaveKeys::ModeText(f.mode)));
    EXPECT_EQ(PlayerPrefs::pendingCount(), 0) << "saved before the level loads";
    r.h.Step();
    // Level 12 loads build index 1: the level number travels in the preferences, not in the scene
    // index.
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 1);
  }
}

// The row's name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Classes, LevelButtons, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// Nine stars are stored for two remaining images, so the lighting loop must stop at the end of the
// list and not at the stored count.
TEST(LevelButtons, MoreStoredStarsThanImagesLightOnlyTheImages) {
  ButtonRig r;
  PlayerPrefs::SetInt("Lv3", 9);
  auto* b = r.Make<LevelSelection>(3);
  b->unlocked = true;
  b->stars.pop_back();
  r.h.Step();
  b->UpdateLevelImage();
  EXPECT_EQ(b->stars[1]->GetComponent<eng::Image>()->sprite.name(), "star");
}

// The keys are written out in full here, which pins the stored spelling that the other tests reach
// through SaveKeys. Button 5 reads level 4: a win and 2 stars.
TEST(LevelButtons, FriendlyFireStatusLogsItsDiagnosticsAndResetFindsItsParts) {
  ButtonRig r;
  PlayerPrefs::SetInt("FLevel4_Win", 1);
  PlayerPrefs::SetInt("FLv4", 2);
  auto* b = r.Make<FFLevelSelection>(5);
  // The references set by the rig are cleared first, so whatever Reset leaves behind was found
  // among the button's children.
  b->lockImage = {};
  b->stars.clear();
  b->Reset();
  ASSERT_TRUE(b->lockImage);
  EXPECT_EQ(b->lockImage->gameObject()->name(), "Lock");
  ASSERT_EQ(b->stars.size(), 3u);
  EXPECT_EQ(b->stars[2]->name(), "Star3");
  b->UpdateLevelStatus();
  EXPECT_TRUE(r.h.log.Contains("FLevel4"));
  EXPECT_TRUE(r.h.log.Contains("FLevelStar:2"));
  EXPECT_TRUE(r.h.log.Contains("FLevelWin:True"));
}

TEST(LevelNumber, LabelsTheSceneNumberCountedAgainPast32) {
  // Numbers start over after 32: 40 gives 8 and 33 gives 1, while 32 itself stays 32. The first
  // pair spells out its type so that the other braces can follow it.
  for (auto [index, shown] : {std::pair{40, 8}, {7, 7}, {33, 1}, {32, 32}}) EXPECT_EQ(LevelNumber::NumberOf(index), shown);
}

// ---- settings ----

TEST(Settings, LabelsShowEachStoredStateAndATogglePersistsAtOnce) {
  ButtonRig r;
  // Only the second toggle has a stored state, so the others show what a missing value means,
  // which is On.
  PlayerPrefs::SetInt("ButtonState_1", 0);
  Setting* s;
  {
    eng::Staging staging;
    auto* panel = eng::GameObject::CreateUI("Settings");
    s = panel->AddComponent<Setting>();
    for (const char* name : {"Sound", "Music", "Vibration", "Death effects", "Unlabelled"}) {
      auto* toggle = eng::GameObject::CreateUI(std::string(name) + "Toggle", panel->transform());
      toggle->AddComponent<eng::Image>();
      s->buttons.emplace_back(toggle->AddComponent<eng::Button>());
      // There are five buttons but four labels. The one without a label comes last, so the same
      // index still matches a button to its text in both lists.
      if (std::string(name) != "Unlabelled")
        s->buttonTexts.emplace_back(eng::GameObject::CreateUI(name, toggle->transform())->AddComponent<eng::Text>());
    }
  }
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  // The start-up language is static and outlives this test, so it is remembered here and put back
  // at the end.
  const MLanguage before = LanguageSelector::startupLanguage;
  ApplyStartupLanguage(MLanguage::EN);
  r.h.Step();
  auto label = [&](int i) { return s->buttonTexts[i]->text(); };
  EXPECT_EQ(label(0), "Sound: On");
  EXPECT_EQ(label(1), "Music: Off");
  EXPECT_EQ(label(3), "Death effects: On");
  s->buttons[3]->onClick.Invoke();
  EXPECT_EQ(label(3), "Death effects: Off");
  // The default passed here is 1, so a 0 proves that the toggle was really written.
  EXPECT_EQ(PlayerPrefs::GetInt("ButtonState_3", 1), 0);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  s->buttons[4]->onClick.Invoke();  // no label: still toggles and is stored
  EXPECT_EQ(PlayerPrefs::GetInt("ButtonState_4", 1), 0);
  s->buttons[1]->onClick.Invoke();
  EXPECT_EQ(label(1), "Music: On");
  // The state reads in the player's language, like the toggle's name.
  ApplyStartupLanguage(MLanguage::CN);
  // Music was just switched on, so this press turns it off and shows 关. The name stays English
  // because this label is a plain text without a translator.
  s->buttons[1]->onClick.Invoke();
  EXPECT_EQ(label(1), "Music: 关");
  s->buttons[1]->onClick.Invoke();
  EXPECT_EQ(label(1), "Music: 开");
  ApplyStartupLanguage(before);
}

// Follows the setting from the menu into a level twice. The first press turns the effects off from
// their default of on, and the second, after a return to the menu, turns them on again.
TEST(Settings, TheDeathEffectsToggleInTheMenuReachesTheNextLevel) {
  menurig::Menu m;
  UIManager* ui = m.Open();
  ui->TurnOnSettingPanel();
  m.h.Step();
  eng::GameObject* toggle = ui->settingPanel->transform()->Find("Card/Toggle3")->gameObject();
  for (bool on : {false, true}) {
    m.Press(toggle);
    ui->LoadHighestUnlockedLevelMode1();
    m.h.Step(3);
    ASSERT_EQ(m.scene(), 1);
    auto parts = eng::FindObjectsOfType<EnemyChildren>();
    // Without this check a level that has no such parts would pass, since the loop below would
    // have nothing to test.
    ASSERT_FALSE(parts.empty());
    for (auto* p : parts) EXPECT_EQ(p->isDeathVFXEnabled, on);
    eng::SceneManager::LoadSceneNow(0);
    m.h.Step();
    // Loading scene 0 builds the menu anew, so the panel and the toggle must be fetched again; the
    // old pointers belong to the scene that was left.
    ui = m.ui();
    ui->TurnOnSettingPanel();
    m.h.Step();
    toggle = ui->settingPanel->transform()->Find("Card/Toggle3")->gameObject();
  }
}

}  // namespace
