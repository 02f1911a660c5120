/*
 * Plays short levels against the level controller and checks what it decides, shows and saves. A
 * typical test makes a Rig, writes the preferences it needs, adds enemies, calls SetUp, then fires
 * with UseShoot, reports deaths and advances the harness clock. Preferences and enemies come
 * before SetUp because set-up reads the reload stock and collects the enemies. Much depends on
 * time: the win check follows the last death by 1.5 s, the end-of-shots check follows the last
 * shot by 3 s, or 5 s in Nade mode, and the first decision stands.
 */
#include <gtest/gtest.h>

#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/hostages.h"
#include "game/localization/languageselector.h"
#include "game/localization/localizor.h"
#include "tests/game/level/level_rig.h"

using eng::PlayerPrefs;
using levelrig::Rig;
using Point = LevelAds::Point;

namespace {

// A key that has no value turns into an empty string instead of an access to an empty optional.
std::string Loc(const char* key) { return Localizor::GetLoc(key, true).value_or(""); }

// ---- stars, money and progress of a win ----

struct WinCase {
  GameMode mode;
  int level, shots, used;
  int stars;
  const char* praise;
  // Both save keys are spelled out instead of being built from mode and level, so the cases pin
  // the names themselves: Classic has no prefix, the other modes put H, N or F in front.
  const char* starKey;
  const char* winKey;
};

class WinAwards : public ::testing::TestWithParam<WinCase> {};

TEST_P(WinAwards, StarsMoneyPraiseAndSavedProgress) {
  const WinCase& c = GetParam();
  Rig r;
  // The enemies must exist before SetUp, which fills the controller's enemy list.
  auto enemies = r.AddEnemies(1);
  r.SetUp(c.mode, c.level, c.shots);
  r.h.Step();
  for (int i = 0; i < c.used; ++i) r.gm->UseShoot();
  r.gm->RemoveEnemy(enemies[0]);
  r.h.Advance(1.4f);
  EXPECT_FALSE(r.gm->hasWon) << "the all-dead check waits 1.5 s";
  // Together with the 1.4 s above this makes 1.6 s, just past the check.
  r.h.Advance(0.2f);
  ASSERT_TRUE(r.gm->hasWon);
  EXPECT_FALSE(r.gm->hasLost);
  EXPECT_FALSE(r.gm->canShot);
  EXPECT_FALSE(r.hud->interactable);
  EXPECT_TRUE(r.win->activeSelf());
  EXPECT_EQ(r.winText->text(), Loc(c.praise));
  // Ten per star, so three stars give 30. The balance and its saved copy are already final here,
  // before the shown amount is read.
  EXPECT_EQ(r.money->GetCurrentMoney(), c.stars * 10);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentMoney"), c.stars * 10);
  EXPECT_EQ(PlayerPrefs::GetInt(c.starKey), c.stars);
  EXPECT_EQ(PlayerPrefs::GetInt(c.winKey), 1);
  // Nothing of the win is left unsaved: a kill now keeps the level won.
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  EXPECT_EQ(r.Count(Point::WinAD), 1);
  // The text and the lit stars are read a second later than the balance, since the amount on the
  // panel counts up.
  r.h.Advance(1.0f);
  EXPECT_EQ(r.moneyText->text(), "+" + std::to_string(c.stars * 10));
  EXPECT_EQ(r.stars->litStars(), c.stars);
  EXPECT_TRUE(r.h.log.Contains(std::string("Completed ") + SaveKeys::ModeText(c.mode) + " level: " +
                               std::to_string(c.level)));
}

// The expected stars equal the shots left, capped at three: 5 shots with 1 used leaves 4 and gives
// 3 stars, 3 with 1 used leaves 2 and gives 2, and 5 with 4 used leaves 1 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    ByShotsLeft, WinAwards,
    ::testing::Values(WinCase{GameMode::Classic, 5, 5, 1, 3, "FANTASTIC!", "Lv5", "Level5_Win"},
                      WinCase{GameMode::Classic, 5, 5, 4, 1, "WELL DONE!", "Lv5", "Level5_Win"},
                      WinCase{GameMode::Classic, 5, 3, 1, 2, "AWESOME!", "Lv5", "Level5_Win"},
                      WinCase{GameMode::Classic, 12, 8, 0, 3, "FANTASTIC!", "Lv12", "Level12_Win"},
                      WinCase{GameMode::Hostage, 7, 3, 2, 1, "WELL DONE!", "HLv7", "HLevel7_Win"},
                      WinCase{GameMode::Nade, 10, 4, 2, 2, "AWESOME!", "NLv10", "NLevel10_Win"},
                      WinCase{GameMode::FriendlyFire, 3, 2, 1, 1, "WELL DONE!", "FLv3", "FLevel3_Win"}),
    [](const auto& info) {
      const WinCase& c = info.param;
      // Test names must be unique within the suite. Three cases share Classic level 5, so the
      // shots and the used count go into the name as well.
      return std::string(SaveKeys::ModeText(c.mode)) + "Level" + std::to_string(c.level) + "Shots" +
             std::to_string(c.shots) + "Used" + std::to_string(c.used);
    });

// Using all three shots leaves none, so the win is saved with no stars and no money. Doubling
// nothing must show the message and must not ask for a video.
TEST(GameManagerWin, LastShotWinGivesNothingAndDoublingShowsToast) {
  // The toast reads in the player's language.
  const std::pair<MLanguage, const char*> languages[] = {{MLanguage::CN, "奖励为0不可翻倍"}, {MLanguage::EN, "No reward to double"}};
  // The startup language is static and outlives each Rig, so it is put back after the loop for the
  // tests that follow.
  const MLanguage before = LanguageSelector::startupLanguage;
  for (auto [language, toast] : languages) {
    Rig r;
    ApplyStartupLanguage(language);
    auto enemies = r.AddEnemies(1);
    r.SetUp(GameMode::Classic, 2, 3);
    r.h.Step();
    for (int i = 0; i < 3; ++i) r.gm->UseShoot();
    r.gm->RemoveEnemy(enemies[0]);
    // Two seconds is past the 1.5 s win check but short of the 3 s end-of-shots check, so the
    // enemy's death decides here.
    r.h.Advance(2.0f);
    ASSERT_TRUE(r.gm->hasWon);
    EXPECT_EQ(r.winText->text(), Loc("GOOD!"));
    EXPECT_EQ(r.moneyText->text(), "+0");
    EXPECT_EQ(PlayerPrefs::GetInt("Level2_Win"), 1);
    r.gm->MultiplyMoney();
    EXPECT_EQ(r.toasts, std::vector<std::string>{toast});
    EXPECT_EQ(r.Count(Point::DoubleAwardVideo), 0);
  }
  ApplyStartupLanguage(before);
}

// One of five shots is left, so this run earns 1 star. The 3 stars stored earlier must survive,
// while the win key, which was not set before, is still written.
TEST(GameManagerWin, BetterStoredStarsStayWinKeyStillWritten) {
  Rig r;
  PlayerPrefs::SetInt("Lv4", 3);
  auto enemies = r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 4, 5);
  r.h.Step();
  for (int i = 0; i < 4; ++i) r.gm->UseShoot();
  r.gm->RemoveEnemy(enemies[0]);
  r.h.Advance(2.0f);
  ASSERT_TRUE(r.gm->hasWon);
  EXPECT_EQ(r.gm->currentStarsNum, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Lv4"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Level4_Win"), 1);
}

// ---- which timed check decides ----

struct CheckCase {
  const char* name;
  GameMode mode;
  float deathAfterLastShot;  // < 0: the enemy never dies
  bool won, lost;
  float decidedBy;  // seconds after the last shot by which the level is decided
};

class TimedChecks : public ::testing::TestWithParam<CheckCase> {};

// The clock runs to 8 s, well beyond both checks, so that a later check which overturned the first
// decision would be caught.
TEST_P(TimedChecks, FirstDecisionIsFinal) {
  const CheckCase& c = GetParam();
  Rig r;
  auto enemies = r.AddEnemies(1);
  r.SetUp(c.mode, 3, 2);
  r.h.Step();
  r.gm->UseShoot();
  r.gm->UseShoot();  // the last shot
  // Counts seconds since the last shot; no frame runs between that shot and the loop.
  float t = 0;
  const float dt = r.h.frameSeconds();
  bool died = false;
  while (t < 8) {
    // Fires once, in the first frame at or after the chosen time. With 0 the enemy dies before any
    // frame has passed, and a negative time keeps it alive.
    if (!died && c.deathAfterLastShot >= 0 && t >= c.deathAfterLastShot) {
      enemies[0]->TakeDamage(10);  // dies, reports itself
      died = true;
    }
    r.h.Step();
    t += dt;
    // From one frame after the deadline the result is checked in every frame. The 1e-4 makes up
    // for rounding in the summed frame times.
    if (t + 1e-4f >= c.decidedBy + dt) {
      EXPECT_EQ(r.gm->hasWon, c.won) << "at " << t;
      EXPECT_EQ(r.gm->hasLost, c.lost) << "at " << t;
    }
  }
  EXPECT_EQ(r.gm->hasWon, c.won);
  EXPECT_EQ(r.gm->hasLost, c.lost);
  // The flags alone would not show an ending that ran twice, but a second ad request would.
  EXPECT_EQ(r.Count(Point::WinAD) + r.Count(Point::LoseAD), 1) << "exactly one ending";
}

// decidedBy is the earlier of the death plus 1.5 s and the end-of-shots time. ClassicDeathAt2
// gives the smaller of 3.5 and 3, so 3; NadeDeathAt4 the smaller of 5.5 and 5, so 5;
// ClassicDeathAtOnce the smaller of 1.5 and 3, so 1.5.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TimedChecks,
    ::testing::Values(
        // Dies 2 s after the last shot: the 3 s end-of-shots check finds no enemy and wins.
        CheckCase{"ClassicDeathAt2", GameMode::Classic, 2.0f, true, false, 3.0f},
        // Dies 4 s after: lost at 3 s, the later death changes nothing.
        CheckCase{"ClassicDeathAt4", GameMode::Classic, 4.0f, false, true, 3.0f},
        // The grenade mode waits 5 s, so a death at 4 s still wins (through its own 1.5 s check).
        CheckCase{"NadeDeathAt4", GameMode::Nade, 4.0f, true, false, 5.0f},
        CheckCase{"NadeNeverDies", GameMode::Nade, -1, false, true, 5.0f},
        CheckCase{"ClassicDeathAtOnce", GameMode::Classic, 0.0f, true, false, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerChecks, LossBeforeThreeSecondsIsNotDecidedEarly) {
  Rig r;
  r.AddEnemies(1);
  // With a single shot, the first one is also the last and starts the 3 s wait.
  r.SetUp(GameMode::Classic, 3, 1);
  r.h.Step();
  r.gm->UseShoot();
  r.h.Advance(2.9f);
  EXPECT_FALSE(r.gm->hasLost);
  r.h.Advance(0.2f);
  EXPECT_TRUE(r.gm->hasLost);
  EXPECT_TRUE(r.lose->activeSelf());
  EXPECT_FALSE(r.win->activeSelf());
}

TEST(GameManagerChecks, OneOfTwoEnemiesDeadDoesNotWin) {
  Rig r;
  auto enemies = r.AddEnemies(2);
  r.SetUp(GameMode::Classic, 3, 5);
  ASSERT_EQ(r.gm->enemylist.size(), 2u);
  r.h.Step();
  r.gm->RemoveEnemy(enemies[0]);
  r.gm->RemoveEnemy(enemies[0]);  // reported twice (bullet, then contact): counted once
  // Longer than the 1.5 s wait, so a win check wrongly started by the first death would have run
  // by now.
  r.h.Advance(2.0f);
  EXPECT_FALSE(r.gm->hasWon);
  EXPECT_EQ(r.gm->enemylist.size(), 1u);
  r.gm->RemoveEnemy(enemies[1]);
  r.h.Advance(2.0f);
  EXPECT_TRUE(r.gm->hasWon);
}

TEST(GameManagerChecks, HostageDeathLosesAtOnceEvenWithWinPending) {
  Rig r;
  auto enemies = r.AddEnemies(1);
  r.SetUp(GameMode::Hostage, 2, 3);
  eng::GameObject* hostageGo;
  {
    eng::Staging staging;
    hostageGo = eng::GameObject::Create("Hostage");
    hostageGo->AddComponent<Hostages>();
  }
  auto* hostage = hostageGo->GetComponent<Hostages>();
  r.h.Step();
  r.gm->UseShoot();
  r.gm->RemoveEnemy(enemies[0]);  // the win check is now pending for 1.5 s
  r.h.Advance(0.5f);
  // No frame runs between this hit and the next check, so the loss has to happen inside the call.
  hostage->TakeDamage(6);
  EXPECT_TRUE(r.gm->hasLost) << "lost in the same frame";
  // Carries the clock to 2.5 s after the enemy's death, past the time of the pending win check,
  // which must now change nothing.
  r.h.Advance(2.0f);
  EXPECT_FALSE(r.gm->hasWon);
  EXPECT_EQ(r.Count(Point::WinAD), 0);
}

TEST(GameManagerChecks, WonLevelIsNotTurnedIntoLoss) {
  Rig r;
  auto enemies = r.AddEnemies(1);
  r.SetUp(GameMode::Hostage, 2, 3);
  r.h.Step();
  r.gm->UseShoot();
  r.gm->RemoveEnemy(enemies[0]);
  r.h.Advance(1.6f);
  ASSERT_TRUE(r.gm->hasWon);
  // Called directly, so the controller's own guard is tested and not the timing of a check.
  r.gm->LoseGame();
  EXPECT_FALSE(r.gm->hasLost);
  EXPECT_FALSE(r.lose->activeSelf());
}

// ---- skip ----

TEST(GameManagerSkip, AlreadyWonLevelSkipsWithoutVideo) {
  Rig r;
  // The stored win is what lets the skip go through without a video. The stars are stored
  // separately, to show that a skip leaves them alone.
  PlayerPrefs::SetInt("HLevel6_Win", 1);
  PlayerPrefs::SetInt("HLv6", 2);
  r.AddEnemies(1);
  r.SetUp(GameMode::Hostage, 6, 3);
  r.h.Step();
  // Opened first so that the skip has a panel to close; it is entry 3 of addPanels.
  r.gm->TurnOnAddPanel("GetSkipPanel");
  r.gm->SkipLevel();
  EXPECT_EQ(r.Count(Point::LoseAD), 0);
  EXPECT_TRUE(r.win->activeSelf());
  EXPECT_FALSE(r.addPanels[3]->activeSelf());
  EXPECT_EQ(r.moneyText->text(), "+0");
  EXPECT_EQ(PlayerPrefs::GetInt("HLv6"), 2) << "a skip never lowers the stars";
  // The win panel is shown, but a skip does not count as winning the level.
  EXPECT_FALSE(r.gm->hasWon);
  EXPECT_FALSE(r.gm->canShot);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
}

TEST(GameManagerSkip, NewLevelNeedsTheVideoAndSavesTheSkip) {
  Rig r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 9, 1);
  r.h.Step();
  r.gm->UseShoot();
  r.h.Advance(3.1f);
  ASSERT_TRUE(r.gm->hasLost);
  r.gm->SkipLevel();
  // The loss and the skip video are recorded under the same ad point, so the count is 2 and not 1.
  ASSERT_EQ(r.Count(Point::LoseAD), 2) << "the loss, then the skip video";
  EXPECT_FALSE(r.win->activeSelf()) << "nothing before the video is watched";
  EXPECT_EQ(PlayerPrefs::GetInt("Level9_Win"), 0);
  // Stands for the video having been watched. The panels change and the skip is saved only after
  // this.
  ASSERT_TRUE(r.Reward(Point::LoseAD));
  EXPECT_FALSE(r.lose->activeSelf());
  EXPECT_TRUE(r.win->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Level9_Win"), 1);
  // Passes when the star key is missing as well as when it holds 0, because either means no stars.
  EXPECT_FALSE(PlayerPrefs::HasKey("Lv9") && PlayerPrefs::GetInt("Lv9") != 0);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
  EXPECT_EQ(r.stars->litStars(), 0);
}

// ---- doubling ----

TEST(GameManagerDouble, EachWatchedVideoDoublesTheShownAmount) {
  // Four shots with two used leave two, so the win pays 20 and the doublings must give 40 and then
  // 80.
  Rig r;
  auto enemies = r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 1, 4);
  r.h.Step();
  r.gm->UseShoot();
  r.gm->UseShoot();
  r.gm->RemoveEnemy(enemies[0]);
  r.h.Advance(3.0f);
  ASSERT_EQ(r.moneyText->text(), "+20");
  r.gm->MultiplyMoney();
  ASSERT_EQ(r.Count(Point::DoubleAwardVideo), 1);
  EXPECT_EQ(r.money->GetCurrentMoney(), 20) << "nothing before the video";
  r.Reward(Point::DoubleAwardVideo);
  // Half a second into the count the shown amount must lie strictly between the old and new
  // values, so a jump straight to 40 would fail.
  r.h.Advance(0.5f);
  int mid = r.gm->MoneyShown();
  EXPECT_GT(mid, 20);
  EXPECT_LT(mid, 40);
  r.h.Advance(0.6f);
  EXPECT_EQ(r.moneyText->text(), "+40");
  EXPECT_EQ(r.money->GetCurrentMoney(), 40);
  // The second video doubles the 40 now shown, not the 20 first won, so it adds 40.
  r.gm->MultiplyMoney();
  r.Reward(Point::DoubleAwardVideo);
  r.h.Advance(1.1f);
  EXPECT_EQ(r.moneyText->text(), "+80");
  EXPECT_EQ(r.money->GetCurrentMoney(), 80);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentMoney"), 80);
}

// ---- reloads ----

TEST(GameManagerReload, FirstReloadAllowedWithEmptyStockThenRefused) {
  // The stock is 0, yet one reload is granted: it clears the two used shots, leaves the stock at 0
  // and turns canReload off. The second call is refused, so the shot fired in between stays used.
  Rig r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.gm->UseShoot();
  r.gm->UseShoot();
  EXPECT_EQ(r.icons->UsedCount(), 2);
  r.gm->PlusBullet();
  EXPECT_EQ(r.gm->useNumberOfShoot, 0);
  EXPECT_EQ(r.gm->currentReloadTime, 0);
  EXPECT_FALSE(r.gm->canReload);
  EXPECT_EQ(r.icons->UsedCount(), 0);
  EXPECT_TRUE(r.h.log.Contains("Số lần bắn còn lại: 3"));
  r.gm->UseShoot();
  r.gm->PlusBullet();
  EXPECT_EQ(r.gm->useNumberOfShoot, 1);
  EXPECT_TRUE(r.h.log.Contains("Không thể thêm"));
}

// The stock is written to the preferences before set-up and the used shots are fired before the
// single PlusBullet call. A refused call must leave both numbers as they were.
struct ReloadCase {
  int stock, used;
  bool removeAd;
  int stockAfterPlus;       // after PlusBullet
  bool canReloadAfterPlus;
  bool refused;
};

class Reloads : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(Reloads, PlusBulletSpendsStock) {
  const ReloadCase& c = GetParam();
  Rig r;
  PlayerPrefs::SetInt("CurrentReloadTime", c.stock);
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  // Checked before the first frame, so set-up itself has to fill in the text. It shows the stored
  // number as it is, even 12.
  EXPECT_EQ(r.reloadText->text(), std::to_string(c.stock));
  r.h.Step();
  for (int i = 0; i < c.used; ++i) r.gm->UseShoot();
  r.gm->PlusBullet();
  EXPECT_EQ(r.gm->currentReloadTime, c.stockAfterPlus);
  EXPECT_EQ(r.gm->canReload, c.canReloadAfterPlus);
  EXPECT_EQ(r.h.log.Contains("Không thể thêm"), c.refused);
  EXPECT_EQ(r.gm->useNumberOfShoot, c.refused ? c.used : 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentReloadTime"), c.stockAfterPlus);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);
}

// A stock of 1 falls to 0 and ends reloading, and with no shot used there is nothing to refill, so
// the call is refused. The stock of 12 is lowered first and capped after: 12 - 1 = 11, held to 10.
// Capping first would leave 9.
INSTANTIATE_TEST_SUITE_P(Stock, Reloads,
                         ::testing::Values(ReloadCase{2, 1, false, 1, true, false},
                                           ReloadCase{1, 3, false, 0, false, false},
                                           ReloadCase{4, 0, false, 4, true, true},
                                           ReloadCase{12, 1, false, 10, true, false}),
                         [](const auto& info) {
                           return "Stock" + std::to_string(info.param.stock) + "Used" + std::to_string(info.param.used);
                         });

TEST(GameManagerReload, ExtraReloadOnlyWithoutAdsAndCappedAtMax) {
  Rig r;
  PlayerPrefs::SetInt("CurrentReloadTime", 9);
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.gm->TurnOnAddPanel("GetBulletPanel");
  r.gm->AddReloadTime();
  EXPECT_EQ(r.gm->currentReloadTime, 9) << "removeAd off: nothing";
  EXPECT_TRUE(r.addPanels[2]->activeSelf());
  r.gm->removeAd = true;
  r.gm->AddReloadTime();
  // The first call takes the stock from 9 to 10, and this one meets the limit and adds nothing.
  r.gm->AddReloadTime();
  EXPECT_EQ(r.gm->currentReloadTime, 10);
  EXPECT_EQ(r.reloadText->text(), "10");
  EXPECT_FALSE(r.addPanels[2]->activeSelf());
  EXPECT_FALSE(r.gm->canShot);
  // Just past the half second for which firing stays off after the panel closes.
  r.h.Advance(0.55f);
  EXPECT_TRUE(r.gm->canShot);
}

// The reload gives back both shots, but the check started by the last shot still runs and ends the
// level at 3 s because the enemy is alive.
TEST(GameManagerReload, ReloadAfterLastShotKeepsTheEndCheck) {
  Rig r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 2);
  r.h.Step();
  r.gm->UseShoot();
  r.gm->UseShoot();
  r.gm->PlusBullet();
  ASSERT_EQ(r.gm->useNumberOfShoot, 0);
  r.h.Advance(3.1f);
  EXPECT_TRUE(r.gm->hasLost);
}

// ---- set-up: next button, tutorials, panels ----

struct LastLevelCase {
  GameMode mode;
  int level;
  bool nextShown;
};

class NextButton : public ::testing::TestWithParam<LastLevelCase> {};

TEST_P(NextButton, HiddenOnlyAtTheModesLastLevel) {
  const LastLevelCase& c = GetParam();
  Rig r;
  r.AddEnemies(1);
  r.SetUp(c.mode, c.level, 3);
  EXPECT_EQ(r.winButton->activeSelf(), c.nextShown);
}

// Classic ends at level 240 and the other modes at 32. The neighbours 239 and 31 keep the button,
// so a limit that is one too low would fail.
INSTANTIATE_TEST_SUITE_P(PerMode, NextButton,
                         ::testing::Values(LastLevelCase{GameMode::Classic, 160, true},
                                           LastLevelCase{GameMode::Classic, 239, true},
                                           LastLevelCase{GameMode::Classic, 240, false},
                                           LastLevelCase{GameMode::Hostage, 31, true},
                                           LastLevelCase{GameMode::Hostage, 32, false},
                                           LastLevelCase{GameMode::Nade, 32, false},
                                           LastLevelCase{GameMode::FriendlyFire, 32, false},
                                           LastLevelCase{GameMode::FriendlyFire, 16, true}),
                         [](const auto& info) {
                           return std::string(SaveKeys::ModeText(info.param.mode)) + "Level" +
                                  std::to_string(info.param.level);
                         });

TEST(GameManagerSetUp, NextButtonHiddenWhenNoFurtherTemplateExists) {
  Rig r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 16, 3);
  // Level 16 is far from Classic's own limit of 240, so with 16 templates left it is the missing
  // template that must hide the button.
  r.lm->levelTemplates.resize(16);
  // Turned on by hand so that the second set-up has to hide it; an earlier state cannot make the
  // check pass.
  r.winButton->SetActive(true);
  r.gm->SetUpWhenLoadLevel();
  EXPECT_FALSE(r.winButton->activeSelf());
}

TEST(GameManagerSetUp, FirstLevelOfEachModeShowsItsTutorialAndHoldsFire) {
  // The order must match the rig's tutorials, because index m picks both the mode and the panel
  // expected to show.
  const GameMode modes[] = {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire};
  for (int m = 0; m < 4; ++m) {
    Rig r;
    r.SetUp(modes[m], 1, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.tutorials[i]->activeSelf(), i == m) << m << " " << i;
    EXPECT_FALSE(r.gm->canShot);
    EXPECT_TRUE(r.h.log.Contains("canshotlevel1False"));
    r.gm->TurnOffInstructionPanel();
    EXPECT_FALSE(r.tutorials[m]->activeSelf());
    EXPECT_FALSE(r.gm->canShot) << "turned on a frame later";
    r.h.Step(2);
    EXPECT_TRUE(r.gm->canShot);
  }
}

TEST(GameManagerSetUp, ResetsFlagsReadsReloadsCollectsEnemies) {
  Rig r;
  PlayerPrefs::SetInt("CurrentReloadTime", 4);
  auto enemies = r.AddEnemies(3);
  // Leaves the marks of an earlier level, namely a win, used shots, an open win panel and a
  // blocked HUD, so that set-up has something to clear.
  r.gm->hasWon = true;
  r.gm->useNumberOfShoot = 2;
  r.win->SetActive(true);
  r.hud->interactable = false;
  r.SetUp(GameMode::Hostage, 5, 3);
  EXPECT_FALSE(r.gm->hasWon);
  EXPECT_EQ(r.gm->useNumberOfShoot, 0);
  EXPECT_FALSE(r.win->activeSelf());
  EXPECT_TRUE(r.hud->interactable);
  EXPECT_TRUE(r.hud->blocksRaycasts);
  EXPECT_EQ(r.gm->currentReloadTime, 4);
  EXPECT_TRUE(r.gm->isPlayingHostageMode);
  EXPECT_FALSE(r.gm->isPlayingNadeMode);
  EXPECT_EQ(r.gm->enemylist.size(), 3u);
  EXPECT_TRUE(r.h.log.Contains("Total number of enemies in list: 3"));
  EXPECT_EQ(r.Count(Point::StartAD), 1);
}

struct PanelCase {
  const char* name;
  // An index into the rig's addPanels.
  int shown;  // -1: none
};

TEST(GameManagerPanels, OpenOneStopsFireCloseResumesAfterHalfASecond) {
  const PanelCase cases[] = {{"GetBazookaPanel", 0}, {"GetNadePanel", 1}, {"GetBulletPanel", 2},
                             {"GetSkipPanel", 3}, {"Nonsense", -1}};
  // One rig serves all the cases, so opening a panel must also close the one before it. The
  // unknown name opens none, yet it still stops fire and is counted among the five ad requests.
  Rig r;
  r.SetUp(GameMode::Classic, 3, 3);
  for (const auto& c : cases) {
    // The previous case left fire off, so it is turned on again to show that this call stops it.
    r.gm->canShot = true;
    r.gm->TurnOnAddPanel(c.name);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.addPanels[i]->activeSelf(), i == c.shown) << c.name;
    EXPECT_FALSE(r.gm->canShot);
  }
  EXPECT_EQ(r.Count(Point::PopInGameAD), 5);
  r.gm->TurnOnAddPanel("GetNadePanel");
  r.gm->TurnOffAddPanel();
  for (auto* p : r.addPanels) EXPECT_FALSE(p->activeSelf());
  // The two advances, 0.45 s and then 0.1 s, lie on either side of the half-second delay.
  r.h.Advance(0.45f);
  EXPECT_FALSE(r.gm->canShot);
  r.h.Advance(0.1f);
  EXPECT_TRUE(r.gm->canShot);
}

TEST(GameManagerShots, IconsGreyFromTheEndOfTheRow) {
  Rig r;
  // Four shots use icons 0 to 3. The first shot greys icon 3, and icon 4, beyond the level's
  // shots, stays hidden.
  r.SetUp(GameMode::Classic, 3, 4);
  r.h.Step();
  eng::Color original = r.icons->icons[0]->color;
  r.gm->UseShoot();
  EXPECT_EQ(r.icons->icons[3]->color, r.icons->usedColor);
  EXPECT_EQ(r.icons->icons[0]->color, original);
  EXPECT_FALSE(r.icons->icons[4]->gameObject()->activeSelf());
  EXPECT_TRUE(r.gm->HasEnoughShoot());
  r.icons->PlusShot(0);
  EXPECT_EQ(r.icons->icons[3]->color, original);
  r.icons->UseShot(5);  // beyond the level's shots: ignored
  // Like the 5 above, 0 matches no shot of this row, so the used count must still be 0.
  r.icons->UseShot(0);
  EXPECT_EQ(r.icons->UsedCount(), 0);
}

}  // namespace

namespace {

// State dumps read the controller through the type registry, from its static
// instance down to its fields.
TEST(GameManagerReflection, DumpSeesTheInstanceAndItsFields) {
  Rig r;
  r.AddEnemies(2);
  r.SetUp(GameMode::Classic, 4, 3);
  r.gm->UseShoot();
  const eng::TypeInfo* type = eng::TypeRegistry::Get().Find("GameManager");
  ASSERT_TRUE(type);
  const eng::FieldInfo* instance = type->FindField("Instance");
  ASSERT_TRUE(instance && instance->isStatic && instance->getObject);
  // The field is static, so it is read without an owning object.
  eng::Object* live = instance->getObject(nullptr);
  EXPECT_EQ(live, r.gm);
  // Reads the field by name from the live object and turns it into text, the form in which the
  // values below are compared.
  auto value = [&](const char* field) { return eng::ValueToText(*eng::TypeRegistry::Get().GetField(live, field)); };
  EXPECT_EQ(value("hasWon"), "False");
  EXPECT_EQ(value("useNumberOfShoot"), "1");
  EXPECT_EQ(value("maxNumberOfShoot"), "3");
  // The list is given as its number of entries, here the two enemies added before set-up.
  EXPECT_EQ(value("enemylist"), "2");
  EXPECT_EQ(value("canShot"), "True");
  EXPECT_EQ(value("levelIndex"), "4");
}

}  // namespace
