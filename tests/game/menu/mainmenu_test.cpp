// The menu controller and the map buttons on the real menu scene.
#include <gtest/gtest.h>

#include "content/levelfile.h"
#include "content/menukeys.h"
#include "game/localization/localizor.h"
#include "content/menuscene.h"
#include "content/skinart.h"
#include "content/uikit.h"
#include "engine/core/findobjects.h"
#include "engine/core/recttransform.h"
#include "game/ads/clearpackagedata.h"
#include "game/ads/crazybox.h"
#include "game/ads/nativetimer.h"
#include "engine/ui/canvas.h"
#include "game/economy/shopmanager.h"
#include "game/menu/levelselection.h"
#include "game/menu/mapselection.h"
#include "game/menu/setting.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/game/menu/menu_rig.h"

using eng::PlayerPrefs;
using menurig::Menu;

namespace {

// Seeds saved wins and stars into the in-memory store, opens the real menu scene, then checks
// labels, locks, panels and scene changes. A test makes a Menu first, because its constructor
// resets the store, then writes its progress, then calls Open, whose first frame turns that
// progress into what is shown. Input goes in through the harness or through direct calls on
// UIManager, and a frame step usually follows so the menu can react. Win is the shared seeding
// step: it marks an inclusive range of levels won with the same stars, and writes nothing when the
// range is empty.
void Win(GameMode mode, int from, int to, int stars = 3) {
  for (int n = from; n <= to; ++n) {
    PlayerPrefs::SetInt(SaveKeys::WinKey(mode, n), 1);
    PlayerPrefs::SetInt(SaveKeys::StarKey(mode, n), stars);
  }
}

TEST(MainMenu, FreshInstallShowsNothingWonAndMigratesOnce) {
  Menu m;
  UIManager* ui = m.Open();
  ASSERT_TRUE(ui);
  EXPECT_EQ(Menu::Text(ui->completedLevelsMap1Text), "0/240");
  for (auto* t : {&ui->completedLevelsMap2Text, &ui->completedLevelsMap3Text, &ui->completedLevelsMap4Text})
    EXPECT_EQ(Menu::Text(*t), "0/32");
  // The total is three stars for each level of the four maps: 240 + 3 * 32 = 336 levels, and 336 *
  // 3 = 1008.
  EXPECT_EQ(Menu::Text(ui->startText), "0/1008");
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kDataTransferred), 1);
  EXPECT_EQ(Menu::Text(ui->lockedStarsText[1]), "0/6") << "locked label: stars against three per level up to endLevel";
  EXPECT_EQ(Menu::Text(ui->questStarsText[3]), "0/45");
  // With nothing won the search has to stop at its lower bound, level 1, in each mode.
  for (GameMode mode : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    EXPECT_EQ(UIManager::FirstLevelToPlay(mode, 1, SaveKeys::LevelCount(mode)), 1) << SaveKeys::ModeText(mode);
}

TEST(MainMenu, OldHostageProgressShowsAsHostageInTheFirstFrame) {
  Menu m;
  Win(GameMode::Classic, 65, 70, 2);  // the old place of hostage levels 1..6
  Win(GameMode::Classic, 1, 2, 3);
  UIManager* ui = m.Open();
  // The six moved levels must leave the Classic count, so just levels 1 and 2 remain there. The
  // stars move with them: 6 levels * 2 = 12 for Hostage, and with 2 * 3 = 6 from Classic the
  // overall total is 18.
  EXPECT_EQ(Menu::Text(ui->completedLevelsMap1Text), "2/240");
  EXPECT_EQ(Menu::Text(ui->completedLevelsMap2Text), "6/32");
  EXPECT_EQ(Menu::Text(ui->starMap2Text), "12");
  EXPECT_EQ(Menu::Text(ui->startText), "18/1008");
  // The move has to delete the old entry as well as copy it, or level 70 would still count for
  // Classic.
  EXPECT_FALSE(PlayerPrefs::HasKey("Lv70"));
}

// One saved state and the level Play should pick for it. Levels count from 1, which leaves 0 free
// to mean "none" in notWon and minusStars.
struct NextCase {
  const char* name;
  GameMode mode;
  int wonTo;       // levels 1..wonTo won
  int notWon;      // then this one cleared again (0: none)
  int minusStars;  // this one won but with stars -1 (0: none)
  // One past the last level when the whole mode is won: 241 for Classic, 33 for FriendlyFire.
  int expected;
};

class NextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, PlaysTheFirstLevelNotYetWon) {
  const NextCase& c = GetParam();
  Menu m;
  // Already migrated: the move would otherwise clear Classic 65..96 and Hostage 1..32.
  PlayerPrefs::SetInt(SaveKeys::kDataTransferred, 1);
  // The range is written first and the exceptions over it. GapAtThree wins 1..5 and then sets
  // level 3 back to 0, so 3 is expected although 4 and 5 are won. WonWithMinusOneStars keeps the
  // win on level 2 but gives it -1 stars, and it still counts as not won.
  Win(c.mode, 1, c.wonTo);
  if (c.notWon) PlayerPrefs::SetInt(SaveKeys::WinKey(c.mode, c.notWon), 0);
  if (c.minusStars) PlayerPrefs::SetInt(SaveKeys::StarKey(c.mode, c.minusStars), -1);
  UIManager* ui = m.Open();
  // Indexed by the numeric value of the mode, so the entries must stay in the enum's order, and a
  // new mode needs its own entry before a case may use it.
  void (UIManager::*play[])() = {&UIManager::LoadHighestUnlockedLevelMode1, &UIManager::LoadHighestUnlockedLevelMode2,
                                 &UIManager::LoadHighestUnlockedLevelMode3, &UIManager::LoadHighestUnlockedLevelMode4};
  (ui->*play[static_cast<int>(c.mode)])();
  // The choice must be stored by the time the call returns, before a frame has run, since the
  // level scene comes up after that.
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::SelectedLevelKey(c.mode)), c.expected);
  EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kSelectedMode), SaveKeys::ModeText(c.mode));
  EXPECT_TRUE(m.h.log.Contains("Loading highest unlocked level: " + std::to_string(c.expected)));
  m.h.Step();
  EXPECT_EQ(m.scene(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, NextLevel,
    ::testing::Values(NextCase{"FiveWon", GameMode::Classic, 5, 0, 0, 6},
                      NextCase{"GapAtThree", GameMode::Nade, 5, 3, 0, 3},
                      NextCase{"WonWithMinusOneStars", GameMode::Hostage, 5, 0, 2, 2},
                      NextCase{"AllClassicWon", GameMode::Classic, 240, 0, 0, 241},
                      NextCase{"AllFriendlyFireWon", GameMode::FriendlyFire, 32, 0, 0, 33}),
    [](const auto& info) { return std::string(info.param.name); });

// Stars to hand out in one mode, and which of the four maps, by map index, should then be open.
struct MapCase {
  const char* name;
  GameMode starsIn;
  // Spread from level 1 upward, at most three a level: 5 becomes 3 on level 1 and 2 on level 2,
  // and 45 fills levels 1 to 15. With 0 no star key is written.
  int stars;
  bool open[4];
};

class MapOpening : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapOpening, MapsOpenAtTheirStarTotal) {
  const MapCase& c = GetParam();
  Menu m;
  // Stars only, no wins: the total alone opens maps.
  for (int n = 1, left = c.stars; left > 0; ++n, left -= 3)
    PlayerPrefs::SetInt(SaveKeys::StarKey(c.starsIn, n), std::min(3, left));
  UIManager* ui = m.Open();
  m.h.Step();  // the map buttons read the total of the frame before
  for (int i = 0; i < 4; ++i) {
    MapSelection* map = ui->mapSelection[i].get();
    EXPECT_EQ(map->isUnlock, c.open[i]) << "map " << i;
    EXPECT_EQ(map->locked->activeSelf(), !c.open[i]) << "map " << i;
  }
}

// 5 stars leave Hostage closed and exactly 6 open it, so reaching the total is enough. The last
// case holds its 45 stars in FriendlyFire, a map that is itself closed at the start, to show that
// the total is summed over the modes.
INSTANTIATE_TEST_SUITE_P(
    Totals, MapOpening,
    ::testing::Values(MapCase{"Fresh", GameMode::Classic, 0, {true, false, false, false}},
                      MapCase{"OneShortOfHostage", GameMode::Classic, 5, {true, false, false, false}},
                      MapCase{"ExactlyHostage", GameMode::Classic, 6, {true, true, false, false}},
                      MapCase{"NadeAt24", GameMode::Classic, 24, {true, true, true, false}},
                      MapCase{"FriendlyFireStarsCountToo", GameMode::FriendlyFire, 45, {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, AnOpenMapsLockedLabelIsNoLongerRewritten) {
  Menu m;
  UIManager* ui = m.Open();
  m.h.Step();
  EXPECT_EQ(Menu::Text(ui->lockedStarsText[1]), "0/6");
  Win(GameMode::Classic, 1, 3);  // 9 stars: Hostage opens
  // More than one frame is needed: the total is counted in one, and the map buttons act on it in a
  // later one.
  m.h.Step(3);
  EXPECT_TRUE(ui->mapSelection[1]->isUnlock);
  // Checks that the label did not follow the new total, without fixing which older text it kept.
  // The label of the closed Nade map and the quest label must still follow it.
  EXPECT_NE(Menu::Text(ui->lockedStarsText[1]), "9/6");
  EXPECT_EQ(Menu::Text(ui->lockedStarsText[2]), "9/24");
  EXPECT_EQ(Menu::Text(ui->questStarsText[1]), "9/6");
}

TEST(MainMenu, PressingMapsOpensOnlyOpenOnesAndSlidesTheirPanelIn) {
  Menu m;
  Win(GameMode::Classic, 1, 4);
  // Lowers level 4 from three stars to one, making 3 * 3 + 1 = 10: enough for Hostage at 6, short
  // of Nade at 24. It also gives a partly filled star row to check further down.
  PlayerPrefs::SetInt(SaveKeys::StarKey(GameMode::Classic, 4), 1);
  UIManager* ui = m.Open();
  m.h.Step();

  ui->PressMapButton(2);  // Nade: 10 stars of 24
  EXPECT_TRUE(m.h.log.Contains("You cannot open this map now"));
  EXPECT_TRUE(ui->mapSelectionPanel->activeSelf());
  // There are four maps, 0 to 3, so an index past them must be logged and refused before it is
  // used to look up a panel.
  ui->PressMapButton(7);
  EXPECT_TRUE(m.h.log.Contains("Invalid mapIndex: 7"));

  ui->PressMapButton(0);
  eng::GameObject* panel = ui->levelSelectionPanels[0].get();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(ui->mapSelectionPanel->activeSelf());
  EXPECT_FALSE(ui->otherMissionPanel->activeSelf());
  auto* rt = static_cast<eng::RectTransform*>(panel->transform());
  EXPECT_LT(rt->anchoredPosition().y, -100) << "starts below the screen";
  m.h.Advance(0.6f);
  // An exact comparison: the slide has to end on its target and not merely close to it.
  EXPECT_EQ(rt->anchoredPosition().y, 0);

  // Buttons 1..5 open once the map is pressed, 6 on closed; stars as stored.
  auto button = [&](int n) { return panel->transform()->Find("Page1/" + std::to_string(n))->gameObject()->GetComponent<LevelSelection>(); };
  // Levels 1 to 4 are won, and the win on 4 opens 5. Level 5 is open but unplayed, so its first
  // star is empty, while level 4 shows one filled star and then an empty one.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(button(n)->unlocked, n <= 5) << n;
  EXPECT_EQ(button(5)->stars[0]->GetComponent<eng::Image>()->sprite.name(), "star_empty");
  EXPECT_EQ(button(4)->stars[0]->GetComponent<eng::Image>()->sprite.name(), "star");
  EXPECT_EQ(button(4)->stars[1]->GetComponent<eng::Image>()->sprite.name(), "star_empty");
  EXPECT_EQ(button(3)->stars[2]->GetComponent<eng::Image>()->sprite.name(), "star");

  ui->BackMapButton();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(ui->mapSelectionPanel->activeSelf());
  EXPECT_TRUE(ui->otherMissionPanel->activeSelf());
}

TEST(MainMenu, EscapeClosesTheOpenPanelBeforeAskingToQuit) {
  Menu m;
  UIManager* ui = m.Open();
  eng::GameObject* quit = Menu::Find("QuitCanvas/QuitPrompt");
  struct Panel {
    const char* name;
    std::function<void()> open;
    std::function<bool()> shown;
  } panels[] = {
      {"levels", [&] { ui->PressMapButton(0); }, [&] { return ui->levelSelectionPanels[0]->activeSelf(); }},
      {"settings", [&] { ui->TurnOnSettingPanel(); }, [&] { return ui->settingPanel->activeSelf(); }},
      {"shop", [&] { ui->TurnOnShopPanel(); }, [&] { return ui->shopPanel->activeSelf(); }},
  };
  // The panels are tried in turn on the same menu, so each must be fully closed by its Escape. One
  // left open would take the key press meant for the next.
  for (auto& p : panels) {
    p.open();
    m.h.Step();
    ASSERT_TRUE(p.shown()) << p.name;
    m.h.PressKey(eng::Key::Escape);
    EXPECT_FALSE(p.shown()) << p.name;
    EXPECT_TRUE(ui->mapSelectionPanel->activeSelf()) << p.name;
    EXPECT_FALSE(quit->activeSelf()) << p.name << ": one press closes, it does not ask too";
  }
  // With no panel left to close, the same key now brings up the quit question.
  m.h.PressKey(eng::Key::Escape);
  EXPECT_TRUE(quit->activeSelf());
}

// Most visits open neither the shop nor the settings: what is in them is
// made at the first opening, and only then.
TEST(MainMenu, TheShopAndTheSettingsAreFilledAtTheirFirstOpeningOnly) {
  Menu m;
  UIManager* ui = m.Open();
  EXPECT_EQ(ui->shopPanel->transform()->childCount(), 0);
  EXPECT_EQ(ui->settingPanel->transform()->childCount(), 0);
  // The second visit is what tests "only once": filling a panel again would double the tiles and
  // leave a second ShopManager or Setting.
  for (int visit = 0; visit < 2; ++visit) {
    ui->TurnOnShopPanel();
    m.h.Step();
    ui->TurnOffShopPanel();
    ui->TurnOnSettingPanel();
    m.h.Step();
    ui->TurnOffSettingPanel();
    m.h.Step();
  }
  eng::Transform* tiles = ui->shopPanel->transform()->Find("Tiles");
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->childCount(), content::SkinCount());
  // Both panels are closed again by now, so the search is told to include inactive objects;
  // without that it would miss what they hold.
  EXPECT_EQ(eng::FindObjectsOfType<ShopManager>(true).size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<Setting>(true).size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<ClearPackageData>(true).size(), 1u) << "one account question";
}

TEST(MainMenu, EscapeAnswersTheDeleteQuestionBeforeClosingSettings) {
  Menu m;
  UIManager* ui = m.Open();
  ui->TurnOnSettingPanel();
  m.h.Step();
  m.Press(Menu::Find("SettingPanel/Card/DeleteAccount"));
  // The pointer is read again after Escape, so dismissing the question has to hide the object and
  // not destroy it.
  eng::GameObject* ask = Menu::Find("DeleteAccountPop");
  ASSERT_TRUE(ask) << "the question is up";
  m.h.PressKey(eng::Key::Escape);
  EXPECT_FALSE(ask->activeSelf()) << "back is a no";
  EXPECT_TRUE(ui->settingPanel->activeSelf()) << "and leaves the settings open under it";
  m.h.PressKey(eng::Key::Escape);
  EXPECT_FALSE(ui->settingPanel->activeSelf());
}

// A click where a menu button lies, in screen pixels.
eng::Vector2 ScreenPointOf(const char* path) {
  // Takes the centre of the button's rectangle in canvas units and converts it to pixels through
  // the canvas named "Canvas". The path must exist, as the result of the search is used directly.
  auto* rt = static_cast<eng::RectTransform*>(Menu::Find(path)->transform());
  return eng::GameObject::Find("Canvas")->GetComponent<eng::Canvas>()->CanvasToScreenPoint(
      eng::Canvas::RectOf(rt).center());
}

TEST(MainMenu, TheQuitQuestionCoversEveryButtonOfTheMapView) {
  Menu m;
  UIManager* ui = m.Open();
  m.h.PressKey(eng::Key::Escape);
  eng::Transform* quit = Menu::Find("QuitCanvas/QuitPrompt")->transform();
  ASSERT_TRUE(quit->gameObject()->activeSelf());
  for (const char* button : {"Canvas/MapSelectionPanel/ShopButton", "Canvas/MapSelectionPanel/SettingButton",
                             "Canvas/OtherMissionPanel/OtherMissionButton"}) {
    // A real pointer click, not Menu::Press: invoking the listeners directly would skip the hit
    // test, and the hit test is what the covering prompt has to win.
    m.h.Click(ScreenPointOf(button));
    EXPECT_TRUE(quit->gameObject()->activeSelf()) << button;
    EXPECT_FALSE(ui->shopPanel->activeSelf()) << button;
    EXPECT_FALSE(ui->settingPanel->activeSelf()) << button;
  }
}

TEST(LevelPages, WheelAndKeysTurnPagesAndEachShownPageIsRefreshed) {
  Menu m;
  // Pages hold 40 levels, so 45 wins put the border between open and closed on the second page: 46
  // is open and 47 is locked.
  Win(GameMode::Classic, 1, 45);
  UIManager* ui = m.Open();
  ui->PressMapButton(0);
  m.h.Step();
  auto* pages = ui->levelSelectionPanels[0]->GetComponent<content::LevelPages>();
  ASSERT_EQ(pages->pages.size(), 6u);
  // Each entry gives the zero-based page expected after its input and starts where the one before
  // ended: 0, then 1, 2, 1, 0, and 0 again. Reordering the entries changes the expected pages.
  struct Turn {
    std::function<void()> input;
    int page;
  } turns[] = {
      {[&] { eng::Input::PostMouseWheel({0, -1}); }, 1}, {[&] { m.h.PressKey(eng::Key::PageDown); }, 2},
      {[&] { eng::Input::PostMouseWheel({0, 1}); }, 1},  {[&] { m.h.PressKey(eng::Key::Up); }, 0},
      {[&] { m.h.PressKey(eng::Key::PageUp); }, 0},  // stays at the first
  };
  for (auto& t : turns) {
    t.input();
    m.h.Step(2);
    EXPECT_EQ(pages->page, t.page);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pages->pages[i]->activeSelf(), i == t.page);
  }
  pages->Turn(1);
  auto* b46 = pages->pages[1]->transform()->Find("46")->gameObject()->GetComponent<LevelSelection>();
  auto* b47 = pages->pages[1]->transform()->Find("47")->gameObject()->GetComponent<LevelSelection>();
  EXPECT_TRUE(b46->unlocked);
  EXPECT_FALSE(b47->unlocked);
  EXPECT_FALSE(b46->lockImage->gameObject()->activeSelf());
  EXPECT_TRUE(b47->lockImage->gameObject()->activeSelf());
}

TEST(LevelPages, LevelsNotInTheDataFolderYetStayLockedAndSaySo) {
  Menu m;
  const int shipped = levelfile::CountLevels(GameMode::Classic);
  if (shipped >= SaveKeys::LevelCount(GameMode::Classic)) GTEST_SKIP() << "every Classic level is there";
  // Winning each level that has a file removes the usual reason for a lock, so the next level can
  // be locked just because its file is absent.
  Win(GameMode::Classic, 1, shipped);
  UIManager* ui = m.Open();
  ui->PressMapButton(0);
  m.h.Step();
  auto* pages = ui->levelSelectionPanels[0]->GetComponent<content::LevelPages>();
  // Level shipped + 1 lies on zero-based page shipped / 40: after 79 levels, level 80 is on page
  // 1, and after 80, level 81 is on page 2. The skip above keeps shipped below 240, so the page is
  // at most 5.
  pages->Turn(shipped / 40);
  m.h.Step();
  eng::GameObject* next = pages->pages[shipped / 40]->transform()->Find(std::to_string(shipped + 1))->gameObject();
  EXPECT_TRUE(next->transform()->Find("Lock")->gameObject()->activeSelf());
  m.Press(next);
  m.h.Step(3);
  EXPECT_EQ(m.scene(), 0) << "no empty level is loaded";
  EXPECT_EQ(Menu::Text(content::HintLine::Instance->label), Localizor::GetLoc("Coming soon").value_or("?"));
}

TEST(LevelPages, ThePageButtonsCoverNoLevelButton) {
  Menu m;
  UIManager* ui = m.Open();
  ui->PressMapButton(0);
  m.h.Advance(1);  // slid in
  eng::Transform* panel = ui->levelSelectionPanels[0]->transform();
  auto rect = [](eng::Transform* t) { return eng::Canvas::RectOf(static_cast<eng::RectTransform*>(t)); };
  for (const char* pager : {"PreviousPage", "NextPage", "PageText", "BackButton"}) {
    eng::Rect p = rect(panel->Find(pager));
    for (auto* b : panel->GetComponentsInChildren<LevelSelection>()) {
      eng::Rect r = rect(b->transform());
      // Strict comparisons, so rectangles that merely share an edge do not count as covering each
      // other.
      bool overlap = p.x < r.x + r.width && r.x < p.x + p.width && p.y < r.y + r.height && r.y < p.y + p.height;
      EXPECT_FALSE(overlap) << pager << " covers level " << b->gameObject()->name();
    }
  }
}

TEST(MainMenu, PlayWithEveryShippedLevelWonStaysInTheMenu) {
  Menu m;
  const int shipped = levelfile::CountLevels(GameMode::Classic);
  if (shipped >= SaveKeys::LevelCount(GameMode::Classic)) GTEST_SKIP() << "every Classic level is there";
  // Leaves the last shipped level unwon, to show first that Play still loads it. The second half
  // then wins that one too and expects Play to stay in the menu.
  Win(GameMode::Classic, 1, shipped - 1);
  m.Open();
  eng::GameObject* play = Menu::Find("Canvas/MapSelectionPanel/MapClassic/Unlocked/PlayButton");
  m.Press(play);
  m.h.Step(2);
  ASSERT_EQ(m.scene(), 1) << "the last shipped level is still to play";
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), shipped);
  Win(GameMode::Classic, shipped, shipped);
  m.Open();
  // Looked up again because Open loaded the scene anew; the earlier pointer belongs to the menu
  // that was replaced by the level.
  m.Press(Menu::Find("Canvas/MapSelectionPanel/MapClassic/Unlocked/PlayButton"));
  m.h.Step(2);
  EXPECT_EQ(m.scene(), 0) << "no empty level is loaded";
  EXPECT_EQ(Menu::Text(content::HintLine::Instance->label), Localizor::GetLoc("Coming soon").value_or("?"));
}

// Unlike ScreenPointOf, takes the object itself and converts through the canvas found among its
// parents, so it is not tied to the one named "Canvas".
eng::Vector2 ScreenCentre(eng::GameObject* go) {
  auto* rt = static_cast<eng::RectTransform*>(go->transform());
  eng::Canvas* canvas = go->GetComponentInParent<eng::Canvas>();
  return canvas->CanvasToScreenPoint(eng::Canvas::RectOf(rt).center());
}

TEST(MenuConventions, ButtonsLightUnderThePointerAndDarkenWhileHeld) {
  Menu m;
  m.Open();
  for (const char* name : {"ShopButton", "SettingButton", "OtherMissionButton"}) {
    auto* b = eng::GameObject::Find(name)->GetComponent<eng::Button>();
    const eng::Vector2 at = ScreenCentre(b->gameObject());
    const eng::Color normal = b->CurrentTint();
    m.h.PointerMove(at);
    m.h.Step();
    const eng::Color hover = b->CurrentTint();
    EXPECT_GT(hover.r, normal.r) << name;
    m.h.PointerDown(at);
    m.h.Step();
    // Compared with the resting tint and not the hover tint: a held button must be darker than an
    // untouched one, not just less bright than under the pointer.
    EXPECT_LT(b->CurrentTint().r, normal.r) << name;
    // The pointer leaves before it is released, so the press does not end as a click that opens a
    // panel over the next button in the list.
    m.h.PointerMove({5, 5});
    m.h.PointerUp({5, 5});
    m.h.Step();
    EXPECT_EQ(b->CurrentTint().r, normal.r) << name;
  }
}

TEST(MenuConventions, ClosedMapsAndLevelsSayWhatOpensThem) {
  Menu m;
  UIManager* ui = m.Open();
  // Searches afresh at each call, because the hint line comes and goes during the test and a
  // stored pointer could outlive it.
  auto hint = [] { return eng::GameObject::Find("HintLine"); };
  EXPECT_FALSE(hint());
  m.h.Click(ScreenCentre(ui->mapSelection[2]->gameObject()));
  ASSERT_TRUE(hint());
  EXPECT_EQ(hint()->GetComponentInChildren<eng::Text>()->text(), content::menu::WithNumber(uikit::L("Collect %d stars to unlock"), 24));
  EXPECT_TRUE(ui->mapSelectionPanel->activeSelf());
  // Waiting the first hint out also makes sure that the one found after the level click is new.
  m.h.Advance(3);
  EXPECT_FALSE(hint()) << "the hint goes after a while";

  ui->PressMapButton(0);
  // The click point is worked out from where the button is now, so the panel must have finished
  // sliding in first. Level 2 is closed because level 1 is not won.
  m.h.Advance(0.6f);
  m.h.Click(ScreenCentre(ui->levelSelectionPanels[0]->transform()->Find("Page1/2")->gameObject()));
  ASSERT_TRUE(hint());
  EXPECT_EQ(hint()->GetComponentInChildren<eng::Text>()->text(), uikit::L("Win the level before it to unlock"));
  EXPECT_EQ(m.scene(), 0);
  // The totals stay in view over the open panel.
  EXPECT_TRUE(eng::GameObject::Find("MoneyText"));
  EXPECT_TRUE(eng::GameObject::Find("TotalStarsText"));
}

// The timer's offer of the reward box. On a Saturday morning the gate lets
// the box through and Open brings it up; on a work-day morning the gate
// would refuse the box, so the offer steps aside instead of showing an
// "Open" that does nothing.
TEST(MenuTimer, TheRewardBoxOfferOpensTheBoxOrStepsAsideWhenTheGateRefusesIt) {
  struct Case {
    const char* when;
    int64_t at;
    bool offered;
  };
  for (const Case& c : {Case{"Saturday 10:00", adstest::Beijing(2025, 3, 15, 10), true},
                        Case{"Friday 10:00", adstest::Beijing(2025, 3, 14, 10), false}}) {
    SCOPED_TRACE(c.when);
    // The ad gate and the box instance are static and outlive a Menu, so each round starts by
    // resetting them, and the clock is set before the menu opens. The same reset after the loop
    // keeps the set time from reaching later tests.
    ADCensor::ResetState();
    ADCensor::useRealTime = false;
    adstest::At(c.at);
    CrazyBoxManager::instance.Reset();
    Menu m;
    m.Open();
    auto* timer = eng::FindObjectOfType<NativeTimer>();
    ASSERT_TRUE(timer);
    // Made anew each round and just before Show, so a "withheld" line from another round cannot be
    // taken for this one's.
    eng::LogCapture log;
    timer->Show();  // one round of the timer, as its interval does
    m.h.Step();
    eng::GameObject* offer = timer->panelShowing.get();
    ASSERT_TRUE(offer) << "the timer brings its panel either way";
    // The panel object exists in both cases; whether it is active tells an offer made from one
    // withheld.
    EXPECT_EQ(offer->activeSelf(), c.offered);
    EXPECT_EQ(log.Contains("Reward box offer withheld"), !c.offered);
    if (c.offered) {
      m.Press(offer->transform()->Find("Offer/Card/OpenButton")->gameObject());
      EXPECT_FALSE(offer->activeSelf());
      ASSERT_TRUE(CrazyBoxManager::instance);
      EXPECT_TRUE(CrazyBoxManager::instance->gameObject()->activeSelf()) << "the box shows";
      // Removes the box this round opened, so that it is not carried into the Friday round.
      CrazyBoxManager::DestroyCarzyBox();
    }
  }
  ADCensor::ResetState();
  CrazyBoxManager::instance.Reset();
}

}  // namespace
