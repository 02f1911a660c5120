#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "content/levelfile.h"
#include "engine/render/rendersystem.h"
#include "engine/ui/button.h"
#include "engine/ui/eventsystem.h"
#include "game/level/enemychildren.h"
#include "game/level/hostageschild.h"
#include "tests/game/level/shipped_rig.h"

namespace {

struct Shipped {
  GameMode mode;
  int count;
};


class ShippedLevel : public ::testing::TestWithParam<std::pair<GameMode, int>> {};

// Every shipped level builds, has a stored solution, and that solution wins
// it within its shots when fired through the real pointer input.
TEST_P(ShippedLevel, StoredSolutionWins) {
  auto [mode, number] = GetParam();
  shipped::Play p;
  ASSERT_TRUE(p.Open(mode, number));
  // Reads cleanly: not even a theme that disagrees with its chapter.
  for (const auto& line : p.h.log.lines()) EXPECT_EQ(line.text.find("Level file"), std::string::npos) << line.text;
  if (const char* dir = std::getenv("RICOCHET_LEVEL_PNG_DIR")) {
    std::string name = std::string(dir) + "/" + levelfile::ModeFolder(mode) + "_" + std::to_string(number) + ".png";
    EXPECT_TRUE(eng::RenderToPng(name, 1280, 720));
    if (std::getenv("RICOCHET_LEVEL_PNG_ZOOM")) {
      // Close-ups of the shooter and the first enemy, to check the figures.
      auto* cam = eng::Camera::main();
      eng::Vector3 keep = cam->transform()->position();
      float size = cam->orthographicSize;
      cam->orthographicSize = 2.2f;
      eng::Vector2 at[2] = {p.info()->player, p.gm()->enemylist[0]->transform()->position()};
      for (int i = 0; i < 2; ++i) {
        cam->transform()->SetPosition({at[i].x, at[i].y + 1.2f, -10});
        EXPECT_TRUE(eng::RenderToPng(name + (i ? ".enemy.png" : ".player.png"), 960, 540));
      }
      cam->orthographicSize = size;
      cam->transform()->SetPosition(keep);
    }
  }

  ASSERT_GT(p.AliveEnemies(), 0);
  ASSERT_FALSE(p.info()->solution.empty()) << "no stored solution";
  EXPECT_LE(static_cast<int>(p.info()->solution.size()), p.gm()->maxNumberOfShoot);
  EXPECT_TRUE(p.PlaySolution()) << "enemies left: " << p.AliveEnemies();
  if (const char* dir = std::getenv("RICOCHET_LEVEL_PNG_DIR")) {
    p.h.Advance(1.2f);  // the stars and the money have counted up
    std::string name = std::string(dir) + "/" + levelfile::ModeFolder(mode) + "_" + std::to_string(number) + ".won.png";
    EXPECT_TRUE(eng::RenderToPng(name, 1280, 720));
  }
  EXPECT_FALSE(p.gm()->hasLost);
  EXPECT_EQ(p.gm()->currentStarsNum, 3) << "three stars out of reach: " << p.gm()->maxNumberOfShoot << " shots for a "
                                        << p.gm()->useNumberOfShoot << "-shot solution";
  EXPECT_EQ(eng::PlayerPrefs::GetInt(SaveKeys::WinKey(mode, number)), 1);
}

// What the player must see and aim at never lies under the HUD, even with
// rockets and grenades in stock, when their buttons show too.
TEST_P(ShippedLevel, NoBodyHidesUnderTheHud) {
  auto [mode, number] = GetParam();
  shipped::Play p;
  eng::PlayerPrefs::SetInt("BazookaCurrentAmmo", 3);
  eng::PlayerPrefs::SetInt("CurrentNadeNumber", 3);
  ASSERT_TRUE(p.Open(mode, number));
  std::vector<eng::Component*> parts;
  for (auto* c : eng::FindObjectsOfType<EnemyChildren>()) parts.push_back(c);
  for (auto* c : eng::FindObjectsOfType<HostagesChild>()) parts.push_back(c);
  ASSERT_FALSE(parts.empty());
  for (eng::Component* part : parts) {
    eng::Vector3 at = part->transform()->position();
    eng::GameObject* over = eng::EventSystem::current()->RaycastScreenPoint(p.Screen({at.x, at.y}));
    EXPECT_EQ(over, nullptr) << part->gameObject()->name() << " at (" << at.x << ", " << at.y << ") is under "
                             << (over ? over->name() : "");
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::ValuesIn(shipped::AllLevels()),
                         [](const auto& info) { return shipped::LevelName(info.param); });

}  // namespace

namespace {

// The menu's way in, then the result panel's way on: the next level loads
// in the same scene with a fresh controller state.
// A shipped level takes its chapter's backdrop, so its chapter intro and its
// picture agree (a slip like a chapter-2 level left on "city" is caught).
TEST(ShippedThemes, OnlyTheChosenLevelsDifferFromTheirChapter) {
  eng::testing::Harness h;
  std::vector<std::string> differ;
  for (auto [mode, number] : shipped::AllLevels()) {
    auto data = levelfile::Load(mode, number);
    ASSERT_TRUE(data);
    if (data->theme != levelfile::ChapterTheme(mode, number))
      differ.push_back(std::string(levelfile::ModeFolder(mode)) + std::to_string(number) + ":" + data->theme);
  }
  EXPECT_EQ(differ, std::vector<std::string>{});
}

TEST(LevelSceneFlow, PlayLevelThenWinThenNext) {
  shipped::Play p;
  std::string error;
  EXPECT_FALSE(content::PlayLevel("Arcade", 1, &error));
  EXPECT_FALSE(content::PlayLevel("Hostage", 33, &error));
  EXPECT_NE(error.find("Hostage has levels 1–"), std::string::npos) << error;
  ASSERT_TRUE(content::PlayLevel("Classic", 1, &error)) << error;
  EXPECT_EQ(eng::PlayerPrefs::GetInt("SelectedLevel"), 1);
  EXPECT_EQ(eng::PlayerPrefs::GetString("SelectedMode"), "Classic");
  EXPECT_EQ(eng::PlayerPrefs::pendingCount(), 0);
  p.h.Step(3);  // the load happens at the end of the frame
  ASSERT_TRUE(p.gm());
  for (int i = 0; i < 400 && p.ChapterShowing(); ++i) p.h.Step();
  p.gm()->TurnOffInstructionPanel();
  p.h.Step(2);
  ASSERT_TRUE(p.PlaySolution());
  auto* next = eng::GameObject::Find("NextButton");
  ASSERT_TRUE(next && next->activeInHierarchy());
  next->GetComponent<eng::Button>()->onClick.Invoke();
  p.h.Step(3);
  EXPECT_EQ(p.gm()->levelIndex, 2);
  EXPECT_FALSE(p.gm()->hasWon);
  EXPECT_EQ(p.AliveEnemies(), 3);
  EXPECT_EQ(p.gm()->maxNumberOfShoot, levelfile::Load(GameMode::Classic, 2)->shots) << "level 2's own budget";
  EXPECT_TRUE(p.gm()->canShot) << "level 2 opens no chapter";
  EXPECT_FALSE(eng::GameObject::Find("WinPanel"));
  EXPECT_EQ(eng::FindObjectsOfType<LevelInfo>().size(), 1u) << "the old level is gone";
}

// A win is on disk the moment it is shown: a kill right after keeps it.
TEST(LevelSceneFlow, WinSurvivesAKill) {
  auto dir = std::filesystem::temp_directory_path() / ("ricochet_kill_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    shipped::Play p;
    eng::PlayerPrefs::ResetForTesting();
    ASSERT_TRUE(eng::PlayerPrefs::Open(dir.string()));
    ASSERT_TRUE(p.Open(GameMode::Hostage, 2));
    ASSERT_TRUE(p.PlaySolution());
    eng::PlayerPrefs::ResetForTesting();  // the process dies without an orderly exit
  }
  ASSERT_TRUE(eng::PlayerPrefs::Open(dir.string()));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("HLevel2_Win"), 1);
  EXPECT_GE(eng::PlayerPrefs::GetInt("HLv2"), 1);
  EXPECT_GT(eng::PlayerPrefs::GetInt("CurrentMoney"), 0);
  eng::PlayerPrefs::ResetForTesting();
  std::filesystem::remove_all(dir);
}

}  // namespace
