#include <gtest/gtest.h>

#include "content/levelfile.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "shipped_rig.h"

namespace {

// Escape (or the phone's back) leaves for the menu; R starts the level again
// with every shot back.
TEST(LevelShortcuts, BackGoesToTheMenuAndRRestarts) {
  shipped::Play play;
  ASSERT_TRUE(play.Open(GameMode::Classic, 2));
  play.Shoot({0, 8});  // into the sky: a shot spent, nobody hit
  ASSERT_EQ(play.gm()->useNumberOfShoot, 1);
  play.h.PressKey(eng::Key::R);
  play.h.Step(3);
  ASSERT_NE(play.gm(), nullptr);
  EXPECT_EQ(play.gm()->useNumberOfShoot, 0);  // the level starts again

  play.h.PressKey(eng::Key::AndroidBack);
  play.h.Step(3);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 0);
}

// Every way of starting a level over keeps the mode's level; the next-level
// button moves on by one. Checked through the level number and the level that
// is actually built, since a shot count alone cannot tell two levels apart.
enum class Way { RKey, HudButton, WinRestart, LoseRestart, NextButton };

struct WayCase {
  const char* name;
  GameMode mode;
  Way way;
  int step;  // levels moved on
};

class RestartOrNext : public ::testing::TestWithParam<WayCase> {};

void Press(shipped::Play& play, Way way) {
  const char* button = way == Way::HudButton     ? "HudRestartButton"
                       : way == Way::WinRestart  ? "WinRestartButton"
                       : way == Way::LoseRestart ? "LoseRestartButton"
                                                 : "NextButton";
  if (way == Way::RKey) {
    play.h.PressKey(eng::Key::R);
    return;
  }
  // The panels' buttons are wired whether or not their panel is showing.
  auto* go = eng::GameObject::Find(button);
  if (!go) {
    for (auto* b : eng::FindObjectsOfType<eng::Button>(true))
      if (b->gameObject()->name() == button) go = b->gameObject();
  }
  ASSERT_NE(go, nullptr) << button;
  go->GetComponent<eng::Button>()->onClick.Invoke();
}

TEST_P(RestartOrNext, KeepsOrAdvancesTheModesLevel) {
  const WayCase& c = GetParam();
  shipped::Play play;
  ASSERT_TRUE(play.Open(c.mode, 2));
  ASSERT_EQ(play.gm()->CurrentLevelNumber(), 2);
  Press(play, c.way);
  play.h.Step(3);
  ASSERT_NE(play.gm(), nullptr);
  EXPECT_EQ(play.gm()->CurrentLevelNumber(), 2 + c.step);
  auto infos = eng::FindObjectsOfType<LevelInfo>();
  ASSERT_EQ(infos.size(), 1u);
  std::string file = levelfile::ResourcePath(c.mode, 2 + c.step) + ".json";
  EXPECT_TRUE(infos[0]->path.ends_with(file)) << infos[0]->path << " is not " << file;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RestartOrNext,
    ::testing::Values(WayCase{"ClassicRKey", GameMode::Classic, Way::RKey, 0},
                      WayCase{"ClassicHudButton", GameMode::Classic, Way::HudButton, 0},
                      WayCase{"ClassicNext", GameMode::Classic, Way::NextButton, 1},
                      WayCase{"HostageRKey", GameMode::Hostage, Way::RKey, 0},
                      WayCase{"HostageHudButton", GameMode::Hostage, Way::HudButton, 0},
                      WayCase{"HostageWinRestart", GameMode::Hostage, Way::WinRestart, 0},
                      WayCase{"HostageLoseRestart", GameMode::Hostage, Way::LoseRestart, 0},
                      WayCase{"HostageNext", GameMode::Hostage, Way::NextButton, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
