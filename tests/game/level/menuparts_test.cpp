/*
 * Exercises the parts around a level: the chapter intro, the star row, money, saved keys with
 * their migration, and the instruction panel. Timed parts are driven by advancing the harness
 * clock in small stretches and reading positions, alpha or sprites at each stop, so the times in a
 * test add up from its start. Saved state is shared through PlayerPrefs, so tests that do not use
 * a Rig open an in-memory store first and reset it at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/recttransform.h"
#include "engine/core/scene.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/text.h"
#include "game/localization/localizor.h"
#include "game/level/instructmanager.h"
#include "game/menu/chapterpanelmanager.h"
#include "tests/game/level/level_rig.h"

using eng::PlayerPrefs;
using levelrig::Rig;

namespace {

// ---- chapter intro ----

struct ChapterRig : Rig {
  ChapterPanelManager* cp = nullptr;
  eng::RectTransform *left = nullptr, *right = nullptr;
  eng::Text *chapterText = nullptr, *mapText = nullptr;
  eng::GameObject* panelGo = nullptr;
  eng::CanvasGroup* group = nullptr;

  // The default of 17 gives one image template for each chapter row; a smaller number leaves the
  // last rows without one.
  explicit ChapterRig(int imageTemplates = 17) : Rig(false) {
    eng::Staging staging;
    auto* owner = eng::GameObject::CreateUI("ChapterPanelManager");
    panelGo = eng::GameObject::CreateUI("ChapterPanel", owner->transform());
    group = panelGo->AddComponent<eng::CanvasGroup>();
    auto* l = eng::GameObject::CreateUI("Left", panelGo->transform());
    // The cast is unchecked and relies on CreateUI giving the object a RectTransform.
    left = static_cast<eng::RectTransform*>(l->transform());
    // These are the resting places. The first step moves the pieces out to -400 and 400, and the
    // slide brings them back here.
    left->SetAnchoredPosition({100, 0});
    auto* r = eng::GameObject::CreateUI("Right", panelGo->transform());
    right = static_cast<eng::RectTransform*>(r->transform());
    right->SetAnchoredPosition({-100, 0});
    chapterText = eng::GameObject::CreateUI("Chapter", panelGo->transform())->AddComponent<eng::Text>();
    mapText = eng::GameObject::CreateUI("Map", panelGo->transform())->AddComponent<eng::Text>();
    cp = owner->AddComponent<ChapterPanelManager>();
    cp->panel = panelGo;
    cp->panelCanvasGroup = group;
    cp->imageLeft = left;
    cp->imageRightContainer = r;
    cp->rightImageParentContainer = right;
    cp->cityImageParentContainer = right;
    cp->chapterText = chapterText;
    cp->mapText = mapText;
    for (int i = 0; i < imageTemplates; ++i) {
      // The index is captured by value, since the factory is called after the loop has ended.
      cp->rightImageParentTemplates.emplace_back("R", [i] { return eng::GameObject::CreateUI("Right" + std::to_string(i)); });
      cp->cityImageTemplates.emplace_back("C", [i] { return eng::GameObject::CreateUI("City" + std::to_string(i)); });
    }
  }
};

// One level number and the intro expected for it. A panel is shown when index - 1 is a multiple of
// 16, and the row is the quotient: 225 gives 224 / 16 = 14, while 240 gives no panel. For hidden
// panels the fields after shown are not read.
struct PanelCase {
  int index;
  bool shown;
  const char* chapter;
  const char* map;
  int row;
  bool gunAfter;
};

class ChapterPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ChapterPanel, SlidesStandsFadesAndSetsTheGun) {
  const PanelCase& c = GetParam();
  ChapterRig r;
  r.h.Step();  // first activation: pieces to their start places
  EXPECT_EQ(r.left->anchoredPosition().x, -400);
  EXPECT_EQ(r.right->anchoredPosition().x, 400);
  // Starts the gun in the state that proves the most: on for a hidden panel, which must leave it
  // alone, and off for a shown one, so that a gun that is on at the end was turned on by the
  // intro.
  r.gm->canShot = !c.shown;
  r.cp->Initialize(c.index);
  if (!c.shown) {
    EXPECT_FALSE(r.panelGo->activeSelf());
    EXPECT_TRUE(r.gm->canShot);
    return;
  }
  EXPECT_TRUE(r.panelGo->activeSelf());
  EXPECT_FALSE(r.gm->canShot);
  EXPECT_EQ(r.chapterText->text(), Localizor::GetLoc(c.chapter).value_or("?"));
  EXPECT_EQ(r.mapText->text(), Localizor::GetLoc(c.map).value_or("?"));
  ASSERT_TRUE(r.cp->currentRightImage());
  EXPECT_EQ(r.cp->currentRightImage()->name(), "Right" + std::to_string(c.row) + "(Clone)");
  EXPECT_EQ(r.cp->currentCityImage()->name(), "City" + std::to_string(c.row) + "(Clone)");
  r.h.Advance(0.45f);
  EXPECT_EQ(r.left->anchoredPosition().x, -400) << "still waiting";
  r.h.Advance(0.55f);  // 1.0 s: half-way
  // Half-way between -400 and the resting 100 is -150; the right piece mirrors it. The tolerance
  // of 20 leaves room for frame rounding.
  EXPECT_NEAR(r.left->anchoredPosition().x, -150, 20);
  EXPECT_NEAR(r.right->anchoredPosition().x, 150, 20);
  r.h.Advance(0.6f);  // 1.6 s: standing
  EXPECT_EQ(r.left->anchoredPosition().x, 100);
  EXPECT_EQ(r.group->alpha, 1);
  r.h.Advance(1.4f);  // 3.0 s: fading
  EXPECT_NEAR(r.group->alpha, 0.5f, 0.1f);
  EXPECT_FALSE(r.gm->canShot);
  r.h.Advance(0.6f);  // 3.6 s: over
  EXPECT_FALSE(r.panelGo->activeSelf());
  // Levels 1 and 241 end with the gun still off, although the "Turn on gun" message is logged for
  // them too.
  EXPECT_EQ(r.gm->canShot, c.gunAfter);
  EXPECT_FALSE(r.cp->currentRightImage());
  EXPECT_EQ(r.left->anchoredPosition().x, -400);
  EXPECT_TRUE(r.h.log.Contains("Turn on gun"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ChapterPanel,
                         ::testing::Values(PanelCase{1, true, "CHAPTER 1", "BULLET CITY", 0, false},
                                           PanelCase{16, false, "", "", 0, true},
                                           PanelCase{17, true, "CHAPTER 2", "SHOGUN'S CASTLE", 1, true},
                                           PanelCase{225, true, "CHAPTER 15", "PRISON", 14, true},
                                           PanelCase{241, true, "CHAPTER 1", "BULLET CITY II", 15, false},
                                           PanelCase{257, true, "CHAPTER 2", "SHOGUN'S CASTLE II", 16, true},
                                           PanelCase{240, false, "", "", 0, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.index); });

TEST(ChapterPanelImages, MissingTemplatesWarnAndThePanelStillRuns) {
  // Fifteen templates cover rows 0 to 14, and level 241 needs row (241 - 1) / 16 = 15, the first
  // one missing.
  ChapterRig r(15);
  r.h.Step();
  r.cp->Initialize(241);
  EXPECT_TRUE(r.h.log.Contains("Không tìm thấy prefab hình ảnh phải phù hợp cho levelIndex: 241"));
  EXPECT_TRUE(r.h.log.Contains("Không tìm thấy prefab hình ảnh thành phố phù hợp cho levelIndex: 241"));
  EXPECT_FALSE(r.cp->currentRightImage());
  EXPECT_TRUE(r.panelGo->activeSelf());
  // The full running time of the intro, which must also end normally when it has no images to
  // remove.
  r.h.Advance(3.6f);
  EXPECT_FALSE(r.panelGo->activeSelf());
}

TEST(ChapterPanelImages, ARestartDuringTheIntroStartsItOver) {
  ChapterRig r;
  r.h.Step();
  r.cp->Initialize(17);
  r.h.Advance(2.0f);  // standing, about to fade
  r.cp->Initialize(17);
  EXPECT_EQ(r.left->anchoredPosition().x, -400) << "back at the start";
  // This is 4.0 s after the first call but only 2.0 s after the second. If the first run were
  // still going, it would have closed the panel at about 3.5 s.
  r.h.Advance(2.0f);  // the first run would have ended by now
  EXPECT_TRUE(r.panelGo->activeSelf());
  EXPECT_FALSE(r.gm->canShot);
  EXPECT_TRUE(r.cp->currentRightImage());
  // Brings the second run to 3.6 s, where it is over.
  r.h.Advance(1.6f);
  EXPECT_FALSE(r.panelGo->activeSelf());
  EXPECT_TRUE(r.gm->canShot);
}

TEST(ChapterPanelTable, SeventeenRowsEverySixteenLevels) {
  const auto& t = ChapterPanelManager::chapterData();
  ASSERT_EQ(t.size(), 17u);
  // Row i begins at level 1 + 16 * i, so the last row, 16, begins at 257. RowOf answers only for
  // those first levels and gives -1 for one inside a chapter, such as 2.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(t[i].first, 1 + 16 * i);
  EXPECT_EQ(ChapterPanelManager::RowOf(2), -1);
  EXPECT_EQ(ChapterPanelManager::RowOf(209), 13);
}

// ---- star row ----

TEST(StarRow, StarsLightOneEveryThreeTenths) {
  Rig r(false);
  eng::Sprite lit = eng::Sprite::FromShapes("lit", {1, 1}, {});
  eng::Sprite empty = eng::Sprite::FromShapes("empty", {1, 1}, {});
  r.stars->starSprite = lit;
  r.stars->defaultStarSprite = empty;
  r.win->SetActive(true);  // the row lives on the win panel, shown before the reveal
  r.stars->ResetStars();
  auto spriteOf = [&](int i) { return r.stars->stars[i]->GetComponent<eng::Image>()->sprite; };
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(spriteOf(i) == empty);
  // Zero stars must light nothing, even after a full second.
  r.stars->DisplayStar(0);
  r.h.Advance(1.0f);
  EXPECT_TRUE(spriteOf(0) == empty);
  r.stars->DisplayStar(3);
  // Frame by frame: the time each star first shows the lit sprite.
  float litAt[3] = {-1, -1, -1};
  const float dt = r.h.frameSeconds();
  // At 1/60 s a frame, 70 frames last about 1.17 s, enough for the third star at 0.9 s.
  for (int f = 1; f <= 70; ++f) {
    r.h.Step();
    for (int k = 0; k < 3; ++k)
      if (litAt[k] < 0 && spriteOf(k) == lit) litAt[k] = f * dt;
  }
  const float expected[] = {0.3f, 0.6f, 0.9f};
  // A change can only be seen at the end of a frame, hence the tolerance of one frame.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(litAt[k], expected[k], dt + 1e-4f) << k;
  r.stars->DisplayStar(7);  // more than the row holds: no harm
  r.h.Advance(2.5f);
  EXPECT_EQ(r.stars->litStars(), 3);
}

// ---- money ----

TEST(Money, EveryChangeIsSavedAndShown) {
  Rig r(false);
  PlayerPrefs::SetInt("CurrentMoney", 70);
  // Saving here leaves nothing pending, so the later check of pendingCount shows that
  // IncreaseMoney saves its own change.
  PlayerPrefs::Save();
  eng::Text* label;
  {
    eng::Staging staging;
    label = eng::GameObject::CreateUI("MoneyText")->AddComponent<eng::Text>();
  }
  // The label is not passed in, so the holder has to find it, and it must exist before this call.
  r.money->AssignMoneyText();
  r.h.Step();
  EXPECT_EQ(r.money->GetCurrentMoney(), 70);
  EXPECT_EQ(label->text(), "70");
  r.money->IncreaseMoney(25);
  EXPECT_EQ(label->text(), "95");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentMoney"), 95);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  r.money->BuySkin(100);
  EXPECT_EQ(r.money->GetCurrentMoney(), -5) << "the shop checks the balance, not the holder";
  r.money->ResetMoney();
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentMoney"), 0);
}

TEST(Money, SecondHolderIsOnlyALocalDisplay) {
  Rig r(false);
  EconomyManager* second;
  {
    eng::Staging staging;
    second = eng::GameObject::Create("MenuMoney")->AddComponent<EconomyManager>();
  }
  EXPECT_EQ(EconomyManager::Instance.get(), r.money);
  EXPECT_NE(EconomyManager::Instance.get(), second);
  EXPECT_EQ(r.money->gameObject()->scene(), eng::SceneManager::persistentScene());
  // Destroying the first holder empties Instance; the second one is not promoted in its place.
  eng::Destroy(r.money->gameObject());
  r.h.Step();
  EXPECT_FALSE(EconomyManager::Instance);
}

TEST(Money, EarnedBeforeTheFirstFrameAddsToTheSavedBalance) {
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::OpenInMemory();
  eng::testing::Harness h;
  PlayerPrefs::SetInt(SaveKeys::kCurrentMoney, 70);
  auto* holder = eng::GameObject::Create("Money")->AddComponent<EconomyManager>();
  // The 20 must survive the loading of the saved 70. A Start that simply overwrote the balance
  // would give 70, and one that ignored the saved value would give 20.
  holder->IncreaseMoney(20);  // before its Start
  h.Step();
  EXPECT_EQ(holder->currentMoney, 90);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentMoney), 90);
  PlayerPrefs::ResetForTesting();
}

// ---- saved state ----

TEST(SavedState, KeysHaveNoPaddingOrSeparators) {
  // The mode adds only a short prefix, N or F here and none for Classic, and the number is written
  // as it is, so 7 stays 7. Changing the format would cut players off from progress already saved.
  EXPECT_EQ(SaveKeys::WinKey(GameMode::Nade, 10), "NLevel10_Win");
  EXPECT_EQ(SaveKeys::StarKey(GameMode::Nade, 10), "NLv10");
  EXPECT_EQ(SaveKeys::WinKey(GameMode::Classic, 7), "Level7_Win");
  EXPECT_EQ(SaveKeys::StarKey(GameMode::FriendlyFire, 32), "FLv32");
  EXPECT_STREQ(SaveKeys::SelectedLevelKey(GameMode::FriendlyFire), "SelectedFFLevel");
}

TEST(SavedState, FreshInstallReadsDefaults) {
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentMoney), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kSelectedSkin), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentReloadTime), 0);
  // The second argument is what an absent key reads as, so this button state counts as 1 until
  // something is stored.
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::ButtonStateKey(3), 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kSelectedMode), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("SelectedLevel"));
  PlayerPrefs::ResetForTesting();
}

// Hostage progress moves from the numbers 65 to 96 down to 1 to 32 under the H keys, so Lv70
// becomes HLv6. The copy also runs for levels with no old value: Lv65 is absent, so HLv1 is
// overwritten with 0.
TEST(SavedState, MigrationMovesHostageProgressOnce) {
  PlayerPrefs::ResetForTesting();
  PlayerPrefs::OpenInMemory();
  PlayerPrefs::SetInt("Lv70", 3);
  PlayerPrefs::SetInt("Level70_Win", 1);
  PlayerPrefs::SetInt("Lv64", 2);  // Classic level 64: untouched
  PlayerPrefs::SetInt("HLv6", 1);  // overwritten by the copy
  PlayerPrefs::SetInt("HLv1", 2);  // overwritten with 0
  SaveKeys::TransferAndDeletePrefs();
  EXPECT_EQ(PlayerPrefs::GetInt("HLv6"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("HLevel6_Win"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Lv70"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Level70_Win"));
  EXPECT_EQ(PlayerPrefs::GetInt("HLv1"), 0);
  // Written although no old win was stored for level 96, since the copy covers the whole range.
  EXPECT_TRUE(PlayerPrefs::HasKey("HLevel32_Win"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Lv96"));
  EXPECT_EQ(PlayerPrefs::GetInt("Lv64"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("DataTransferred"), 1);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  // Second start: nothing changes, even with a Classic 65 key written since.
  PlayerPrefs::SetInt("Lv65", 2);
  SaveKeys::TransferAndDeletePrefs();
  EXPECT_EQ(PlayerPrefs::GetInt("Lv65"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("HLv1"), 0);
  PlayerPrefs::ResetForTesting();
}

}  // namespace

namespace {

// The panel and the player are opposites: opening one hides the other, starting with the first
// frame.
TEST(InstructionPanel, HidesThePlayerWhileOpen) {
  eng::testing::Harness h;
  InstructManager* im;
  eng::GameObject *panel, *player;
  {
    eng::Staging staging;
    panel = eng::GameObject::Create("Instructions");
    player = eng::GameObject::Create("Player");
    im = eng::GameObject::Create("Instruct")->AddComponent<InstructManager>();
    im->instructPanel = panel;
    im->player = player;
  }
  h.Step();
  EXPECT_FALSE(player->activeSelf()) << "the panel starts open";
  im->TurnOffInstructionPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(player->activeSelf());
  im->TurnOnInstructionPanel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(player->activeSelf());
}

}  // namespace
