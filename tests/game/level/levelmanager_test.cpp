/*
 * Checks how the level manager turns a saved mode and level number into a built level, and how
 * restart, next and direct loads replace that level. Loader fills the manager with numbered
 * templates and shot counts; a test then stores a selection in PlayerPrefs, steps the harness so
 * that the load runs, and reads back the instance name, level numbers, log and controller. The
 * selection has to be stored before the first step. Template names carry a mode letter and a level
 * number, so a wrong list or an index off by one shows up in the name.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/weapons/changeweapon.h"
#include "tests/game/level/level_rig.h"

using eng::PlayerPrefs;
using levelrig::Rig;

namespace {

// Templates that each make one object named after their mode and number.
std::vector<eng::Prefab> Templates(const std::string& prefix, int n) {
  std::vector<eng::Prefab> out;
  for (int i = 1; i <= n; ++i) {
    std::string name = prefix + std::to_string(i);
    // The lambda copies name because the factory is run after this loop variable is gone.
    out.emplace_back(name, [name] { return eng::GameObject::Create(name); });
  }
  return out;
}

// Shot counts cycle from 1 to 5 so that neighbouring levels differ: index 0 gives 1, index 4 gives
// 5 and index 5 gives 1 again. A count read from the entry next door is therefore caught.
std::vector<int32_t> Shots(int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(1 + i % 5);
  return out;
}

// A loader with 240 Classic and 32 levels of every other mode.
struct Loader : Rig {
  ChapterPanelManager* chapters = nullptr;
  IconHandler* nadeRow = nullptr;
  Loader() {
    lm->levelTemplates = Templates("C", 240);
    lm->hostageLevelTemplates = Templates("H", 32);
    lm->nadeLevelTemplates = Templates("N", 32);
    lm->ffLevelTemplates = Templates("F", 32);
    lm->maxNumberOfShoots = Shots(240);
    lm->hostageMaxNumberOfShoots = lm->nadeMaxNumberOfShoots = lm->ffMaxNumberOfShoots = Shots(32);
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Chapters");
    chapters = go->AddComponent<ChapterPanelManager>();
    lm->chapterPanelManager = chapters;
    auto* row = eng::GameObject::Create("NadeIcons");
    nadeRow = row->AddComponent<IconHandler>();
    lm->iconHandler.emplace_back(nadeRow);
  }
  // The key is passed separately from the mode so that a case can store a level under a key that
  // belongs to another mode.
  void Select(const char* mode, const char* key, int value) {
    PlayerPrefs::SetString("SelectedMode", mode);
    PlayerPrefs::SetInt(key, value);
  }
  // The instance's name without the "(Clone)" that instancing adds.
  std::string Loaded() const {
    if (!lm->currentLevelInstance) return "";
    std::string n = lm->currentLevelInstance->name();
    auto at = n.find("(Clone)");
    return at == std::string::npos ? n : n.substr(0, at);
  }
};

struct ChoiceCase {
  const char* mode;
  const char* key;
  int stored;
  const char* loaded;  // "" when nothing is built
  // Out-of-range values that are not clamped stay as stored, such as 241 or -2. Without a usable
  // selection the number stays 0.
  int number;          // the mode's level number afterwards
  // Hostage and Nade hand over their own level number, while FriendlyFire adds 240 to it, so its
  // level 17 arrives as 257.
  int chapter;         // what the chapter panel was given (0: not called)
  const char* error;   // "" when none
};

class LevelChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelChoice, PicksClampsAndReports) {
  const ChoiceCase& c = GetParam();
  Loader l;
  l.Select(c.mode, c.key, c.stored);
  l.h.Step(2);
  EXPECT_EQ(l.Loaded(), c.loaded);
  auto mode = SaveKeys::ParseMode(c.mode);
  int number = *mode == GameMode::Hostage ? l.lm->levelHostageIndex
               : *mode == GameMode::Nade  ? l.lm->levelNadeIndex
               : *mode == GameMode::FriendlyFire ? l.lm->levelFFIndex
                                                 : l.lm->levelIndex;
  EXPECT_EQ(number, c.number);
  EXPECT_EQ(l.chapters->levelIndex(), c.chapter);
  if (*c.error) {
    EXPECT_TRUE(l.h.log.Contains(c.error)) << c.error;
  }
  // The controller is set up for every load, out-of-range ones included;
  // without a selection there is no load at all.
  bool selected = std::string(c.error) != "Không tìm thấy level đã chọn!";
  EXPECT_EQ(l.h.log.Contains("maxNumberOfShoot"), selected);
  if (*c.loaded) {
    // Drops the one-letter prefix and turns the level number into a list index. C17 gives index
    // 16, so the expected shots are 1 + 16 % 5 = 2.
    int idx = std::stoi(std::string(c.loaded).substr(1)) - 1;
    EXPECT_EQ(l.gm->maxNumberOfShoot, 1 + idx % 5);
    // Nade levels switch to their own icon row; the other modes keep the one from the rig.
    EXPECT_EQ(l.lm->activeIconHandler.get(), *mode == GameMode::Nade ? l.nadeRow : l.icons);
  }
}

// Hostage and Nade numbers above 32 are pulled down to 32, but a low number is not lifted: -2
// stays -2 and ends in the out-of-bounds message. Mode names are case-sensitive, so "classic" ends
// with the same message as a missing key.
INSTANTIATE_TEST_SUITE_P(
    ByMode, LevelChoice,
    ::testing::Values(ChoiceCase{"Classic", "SelectedLevel", 3, "C3", 3, 3, ""},
                      ChoiceCase{"Classic", "SelectedLevel", 17, "C17", 17, 17, ""},
                      ChoiceCase{"Classic", "SelectedLevel", 240, "C240", 240, 240, ""},
                      // Classic is not clamped: 241 is out of range.
                      ChoiceCase{"Classic", "SelectedLevel", 241, "", 241, 0, "Index out of bounds!"},
                      ChoiceCase{"Classic", "SelectedLevel", 0, "", 0, 0, "Index out of bounds!"},
                      ChoiceCase{"Hostage", "SelectedHostageLevel", 40, "H32", 32, 32, ""},
                      ChoiceCase{"Hostage", "SelectedHostageLevel", 1, "H1", 1, 1, ""},
                      ChoiceCase{"Hostage", "SelectedHostageLevel", -2, "", -2, 0,
                                 "Index out of bounds for hostage levels!"},
                      ChoiceCase{"Nade", "SelectedNadeLevel", 33, "N32", 32, 32, ""},
                      ChoiceCase{"Nade", "SelectedNadeLevel", 17, "N17", 17, 17, ""},
                      ChoiceCase{"FriendlyFire", "SelectedFFLevel", 1, "F1", 1, 241, ""},
                      ChoiceCase{"FriendlyFire", "SelectedFFLevel", 17, "F17", 17, 257, ""},
                      // The mode names the key: a Classic key does not serve Hostage.
                      ChoiceCase{"Hostage", "SelectedLevel", 3, "", 0, 0, "Không tìm thấy level đã chọn!"},
                      ChoiceCase{"classic", "SelectedLevel", 3, "", 0, 0, "Không tìm thấy level đã chọn!"}),
    [](const auto& info) {
      const ChoiceCase& c = info.param;
      // gtest allows only letters, digits and underscores in these names, so a minus sign is
      // spelled out: -2 becomes Minus2.
      std::string stored = c.stored < 0 ? "Minus" + std::to_string(-c.stored) : std::to_string(c.stored);
      return std::string(c.mode) + "_" + c.key + "_" + stored;
    });

// A level number without a mode stops the load earlier than an out-of-range level does: not even
// the shot count is handed to the controller.
TEST(LevelLoader, NoModeLoadsNothingAndSetsNothingUp) {
  Loader l;
  PlayerPrefs::SetInt("SelectedLevel", 2);
  l.h.Step(2);
  EXPECT_TRUE(l.h.log.Contains("Không tìm thấy chế độ đã chọn!"));
  EXPECT_EQ(l.Loaded(), "");
  EXPECT_FALSE(l.h.log.Contains("maxNumberOfShoot"));
}

TEST(LevelLoader, NadeModeShowsItsRowAndClearsLeftoverGrenadesOnly) {
  Loader l;
  l.Select("Nade", "SelectedNadeLevel", 2);
  l.h.Step(2);
  ASSERT_EQ(l.Loaded(), "N2");
  EXPECT_FALSE(l.icons->gameObject()->activeSelf());
  EXPECT_TRUE(l.nadeRow->gameObject()->activeSelf());
  auto* nade = eng::GameObject::Create("Grenade");
  nade->SetTag("Nade");
  auto* bullet = eng::GameObject::Create("Bullet");
  bullet->SetTag("Bullet");
  eng::Ref<eng::GameObject> oldLevel = l.lm->currentLevelInstance;
  // A Ref tests false once its object is destroyed, which a raw pointer could not show.
  eng::Ref<eng::GameObject> nadeRef(nade), bulletRef(bullet);
  // The argument is a zero-based index: 4 builds N5 and leaves the one-based levelNadeIndex at 5.
  l.lm->LoadNadeLevel(4);
  l.h.Step(2);
  EXPECT_FALSE(oldLevel);
  EXPECT_FALSE(nadeRef);
  EXPECT_TRUE(bulletRef);
  EXPECT_EQ(l.Loaded(), "N5");
  EXPECT_EQ(l.lm->levelNadeIndex, 5);
}

TEST(LevelLoader, OldLevelsEnemiesAreNotCountedForTheNext) {
  Loader l;
  // Only the template of level 1 is replaced, so level 2 is still the plain C2 without enemies.
  l.lm->levelTemplates[0] = eng::Prefab("WithEnemies", [] {
    auto* root = eng::GameObject::Create("Level1");
    for (int i = 0; i < 2; ++i) {
      // The enemies are children of the level root, so they belong to the instance that a restart
      // replaces.
      auto* e = eng::GameObject::Create("E" + std::to_string(i), root->transform());
      e->AddComponent<Enemy>();
    }
    return root;
  });
  l.Select("Classic", "SelectedLevel", 1);
  l.h.Step(2);
  ASSERT_EQ(l.gm->enemylist.size(), 2u);
  l.gm->RestartGame();
  l.h.Step(2);
  EXPECT_EQ(l.gm->enemylist.size(), 2u) << "the restarted level's two, not four";
  l.gm->NextLevel();
  l.h.Step(2);
  EXPECT_EQ(l.Loaded(), "C2");
  // C2 brings no enemies, so an entry in the list here could only be left over from the level
  // before.
  EXPECT_TRUE(l.gm->enemylist.empty());
}

// Restart keeps the mode's level and Next moves on by one, in every mode:
// both the controller's level number and the built template say so.
struct AgainCase {
  const char* mode;
  const char* key;
  const char* prefix;
  // True goes through NextLevel, false through RestartGame.
  bool next;
};

class RestartOrNextPerMode : public ::testing::TestWithParam<AgainCase> {};

TEST_P(RestartOrNextPerMode, LoadsTheSameOrTheFollowingLevel) {
  const AgainCase& c = GetParam();
  Loader l;
  // Level 5 leaves room for the step to 6 in every mode, as the shortest lists hold 32 levels.
  l.Select(c.mode, c.key, 5);
  l.h.Step(2);
  ASSERT_EQ(l.Loaded(), std::string(c.prefix) + "5");
  if (c.next) l.gm->NextLevel();
  else l.gm->RestartGame();
  l.h.Step(2);
  int expected = c.next ? 6 : 5;
  EXPECT_EQ(l.Loaded(), c.prefix + std::to_string(expected));
  EXPECT_EQ(l.gm->CurrentLevelNumber(), expected);
}

// The mode plus Next or Restart is already unique among the cases, so the key and prefix are left
// out of the test name.
INSTANTIATE_TEST_SUITE_P(
    ByMode, RestartOrNextPerMode,
    ::testing::Values(AgainCase{"Classic", "SelectedLevel", "C", false}, AgainCase{"Classic", "SelectedLevel", "C", true},
                      AgainCase{"Hostage", "SelectedHostageLevel", "H", false},
                      AgainCase{"Hostage", "SelectedHostageLevel", "H", true},
                      AgainCase{"Nade", "SelectedNadeLevel", "N", false}, AgainCase{"Nade", "SelectedNadeLevel", "N", true},
                      AgainCase{"FriendlyFire", "SelectedFFLevel", "F", false},
                      AgainCase{"FriendlyFire", "SelectedFFLevel", "F", true}),
    [](const auto& info) { return std::string(info.param.mode) + (info.param.next ? "Next" : "Restart"); });

TEST(LevelLoader, TestTemplateWinsOverAnySelection) {
  Loader l;
  l.lm->testLevelTemplate = eng::Prefab("Test", [] { return eng::GameObject::Create("TestLevel"); });
  l.Select("Hostage", "SelectedHostageLevel", 5);
  l.h.Step(2);
  EXPECT_EQ(l.Loaded(), "TestLevel");
  // Hostage level 5 would bring 5 shots and the first list entry 1, so a count of 4 shows that
  // neither of them was used.
  EXPECT_EQ(l.gm->maxNumberOfShoot, 4);
  EXPECT_EQ(l.lm->levelIndex, 0);
  EXPECT_EQ(l.icons->maxNumberOfShoot, 4);
}

// Listeners must not pile up over repeated loads, and the one that remains must still reach the
// weapon switcher.
TEST(LevelLoader, EachLoadRewiresEveryButtonToOneHandler) {
  Loader l;
  eng::Button* buttons[4];
  {
    eng::Staging staging;
    auto* player = eng::GameObject::Create("Player");
    player->SetTag("Player");
    auto* arm = eng::GameObject::Create("ArmWithGun", player->transform());
    auto* holder = eng::GameObject::Create("Holder", arm->transform());
    // The order of the children decides the weapon index: Gun is 0, Gun (1) is 1 and Nade is 2.
    // The last checks of this test rely on it.
    for (const char* n : {"Gun", "Gun (1)", "Nade"}) eng::GameObject::Create(n, holder->transform());
    auto* cw = arm->AddComponent<ChangeWeapon>();
    cw->weaponHolder = holder;
    for (int i = 0; i < 4; ++i) buttons[i] = eng::GameObject::CreateUI("B" + std::to_string(i))->AddComponent<eng::Button>();
  }
  l.lm->addAmmoButton = buttons[0];
  l.lm->addNadeButton = buttons[1];
  l.lm->switchBazookaButton = buttons[2];
  l.lm->switchNadeButton = buttons[3];
  l.Select("Classic", "SelectedLevel", 2);
  l.h.Step(2);
  // With the load from the saved selection this makes three loads, two of them with no step in
  // between. Wiring that only added handlers would leave three on each button.
  l.lm->LoadLevel(2);
  l.lm->LoadLevel(3);
  l.h.Step(2);
  for (auto* b : buttons) EXPECT_EQ(b->onClick.GetRuntimeListenerCount(), 1);
  auto* cw = eng::GameObject::Find("ArmWithGun")->GetComponent<ChangeWeapon>();
  buttons[2]->onClick.Invoke();
  EXPECT_EQ(cw->currentWeaponIndex, 1);
  buttons[3]->onClick.Invoke();
  EXPECT_EQ(cw->currentWeaponIndex, 2);
}

}  // namespace
