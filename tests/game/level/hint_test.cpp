// A hint shows the next shot of the stored solution; shots along it win.
// And what the menu's sound and vibration toggles do in a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/levelhint.h"
#include "content/uikit.h"
#include "engine/audio/audiosource.h"
#include "engine/core/findobjects.h"
#include "engine/host/desktophost.h"
#include "engine/host/recordinghost.h"
#include "engine/ui/button.h"
#include "game/ads/desktopads.h"
#include "tests/game/ads/ads_fixture.h"
#include "engine/prefs/playerprefs.h"
#include "game/economy/economymanager.h"
#include "game/weapons/laser.h"
#include "engine/render/linerenderer.h"
#include "tests/game/level/shipped_rig.h"

using eng::PlayerPrefs;

namespace {

content::ShotHint* Hint() { return eng::FindObjectOfType<content::ShotHint>(); }

class HintedLevels : public ::testing::TestWithParam<int> {};

TEST_P(HintedLevels, ShotsAlongTheGhostLineWinAndKeepTheStars) {
  shipped::Play p;
  PlayerPrefs::SetInt(SaveKeys::kCurrentMoney, 3 * content::ShotHint::kPrice);
  ASSERT_TRUE(p.Open(GameMode::Classic, GetParam()));
  content::ShotHint* hint = Hint();
  ASSERT_TRUE(hint);
  hint->BuyHint();
  p.h.Step();
  ASSERT_TRUE(hint->shown());
  EXPECT_EQ(EconomyManager::Instance->GetCurrentMoney(), 2 * content::ShotHint::kPrice);
  EXPECT_TRUE(hint->line->enabled());
  // Each shot along the line; the line then moves on to the next one, and
  // goes once the solution has no shot left for this try.
  int shots = 0;
  for (; hint->shown() && shots < 6 && !p.gm()->hasWon; ++shots) {
    eng::Vector3 end = hint->line->GetPosition(1);
    EXPECT_EQ(eng::Vector2(end.x, end.y), p.info()->solution[static_cast<size_t>(shots)]);
    p.Shoot({end.x, end.y});
  }
  EXPECT_EQ(shots, static_cast<int>(p.info()->solution.size()));
  p.Settle();
  EXPECT_TRUE(p.gm()->hasWon);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::StarKey(GameMode::Classic, GetParam())), p.gm()->currentStarsNum);
  EXPECT_GT(p.gm()->currentStarsNum, 0);
  p.h.Step();
  EXPECT_FALSE(hint->line->enabled()) << "gone once the level is decided";
}

// One-shot and several-shot solutions.
INSTANTIATE_TEST_SUITE_P(Classic, HintedLevels, ::testing::Values(1, 10, 16));

// The ghost line begins where the laser sight begins once the player aims
// along it, not inside the player's body behind the gun.
TEST(Hint, TheGhostLineMeetsTheSightAimedAlongIt) {
  for (int level : {1, 10, 16}) {
    SCOPED_TRACE(level);
    shipped::Play p;
    ASSERT_TRUE(p.Open(GameMode::Classic, level));
    content::ShotHint* hint = Hint();
    hint->Reveal();
    p.h.Step();
    ASSERT_TRUE(hint->line->enabled());
    const eng::Vector3 ghost = hint->line->GetPosition(0);
    p.h.PointerDown(p.Screen(hint->aim()));
    p.h.Step(3);
    const Laser* sight = nullptr;
    for (Laser* l : eng::FindObjectsOfType<Laser>())
      if (l->lineRenderer && l->lineRenderer->enabled()) sight = l;
    ASSERT_TRUE(sight) << "the sight shows while the pointer is held";
    const eng::Vector3 start = sight->lineRenderer->GetPosition(0);
    EXPECT_LT((eng::Vector2(start.x, start.y) - eng::Vector2(ghost.x, ghost.y)).magnitude(), 0.25f);
    p.h.PointerUp(p.Screen(hint->aim()));
  }
}

TEST(Hint, ShortOfMoneyNothingShowsAndARestartEndsTheHint) {
  shipped::Play p;
  PlayerPrefs::SetInt(SaveKeys::kCurrentMoney, content::ShotHint::kPrice - 1);
  ASSERT_TRUE(p.Open(GameMode::Classic, 2));
  content::ShotHint* hint = Hint();
  hint->BuyHint();
  p.h.Step();
  EXPECT_FALSE(hint->shown());
  EXPECT_EQ(EconomyManager::Instance->GetCurrentMoney(), content::ShotHint::kPrice - 1);

  hint->Reveal();  // as a finished video does
  p.h.Step();
  EXPECT_TRUE(hint->shown());
  p.gm()->RestartGame();
  p.h.Step(3);
  EXPECT_FALSE(hint->shown()) << "a hint is for one try";
  EXPECT_FALSE(hint->line->enabled());
}

// The hint's video is the money video under another offer: on the desktop
// its placeholder says it gives a hint, and the next money video says money.
TEST(Hint, TheVideoPlaceholderOffersTheHintAndAWatchedOneShowsIt) {
  shipped::Play p;
  adstest::AdsTest::ResetAds();
  eng::ScopedHost desktop(MakeDesktopHost());
  auto host = std::static_pointer_cast<eng::DesktopHost>(eng::HostBridge::Installed());
  ASSERT_TRUE(p.Open(GameMode::Classic, 2));
  eng::GameObject::Find("HintVideoButton")->GetComponent<eng::Button>()->onClick.Invoke();
  ASSERT_NE(host->placeholder(), nullptr);
  EXPECT_EQ(host->placeholder()->offer, uikit::L("Hint"));
  p.h.Advance(3.2f);
  EXPECT_TRUE(Hint()->shown());

  ADManager::ShowAD(ADManager::ADName::DoubleAwardVideo, [] {}, false);
  ASSERT_NE(host->placeholder(), nullptr);
  EXPECT_EQ(host->placeholder()->offer, uikit::L("Double money")) << "an offer is for its own video only";
  adstest::AdsTest::ResetAds();
}

}  // namespace

// ---- what the menu's toggles do in a level ----

namespace {

TEST(LevelSettings, SoundTogglesMuteTheirChannelAndVibrationBuzzesOnAWin) {
  struct Case {
    int sound, music, vibration;
  } cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    shipped::Play p;
    auto host = std::make_shared<eng::RecordingHost>();
    eng::ScopedHost scoped(host);
    PlayerPrefs::SetInt("ButtonState_0", c.sound);
    PlayerPrefs::SetInt("ButtonState_1", c.music);
    PlayerPrefs::SetInt("ButtonState_2", c.vibration);
    ASSERT_TRUE(p.Open(GameMode::Classic, 1));
    EXPECT_EQ(eng::AudioListener::effectsMuted, !c.sound);
    EXPECT_EQ(eng::AudioListener::musicMuted, !c.music);
    ASSERT_TRUE(p.PlaySolution());
    p.h.Step();
    const auto methods = host->Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "vibrate"), c.vibration) << "vibration " << c.vibration;
  }
  eng::AudioListener::effectsMuted = eng::AudioListener::musicMuted = false;
}

}  // namespace
