/*
 * Checks the box that is filled by tapping: how much a tap adds, how the fill drains, and when the
 * overlay closes, reports a loss or refuses to show. Open brings the overlay up through its
 * manager, counts its lose events and keeps the box for the test. The tests then tap with
 * OnClickBox and move time with the harness, one frame with Step or a span of seconds with
 * Advance.
 */
#include <gtest/gtest.h>

#include "engine/core/gameobject.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/crazybox.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using adstest::At;
using adstest::Beijing;

struct CrazyBoxTest : adstest::AdsTest {
  // Points into the current overlay without owning it, so it is stale once the overlay is
  // destroyed and until Open runs again.
  CrazyBox* box = nullptr;
  int losses = 0;

  // The overlay from its template, shown on an allowed day.
  CrazyBoxManager* Open(float decrease) {
    At(Beijing(2025, 3, 15, 10));
    CrazyBoxManager::CreateCarzyBox();
    CrazyBoxManager* overlay = CrazyBoxManager::instance.get();
    if (!overlay) return nullptr;
    overlay->loseEvent.AddListener([this] { ++losses; });
    box = overlay->GetComponentInChildren<CrazyBox>();
    // Set before the first frame runs. With 0 the fill stays where the taps leave it, so tap sizes
    // can be checked alone.
    if (box) box->decrease = decrease;
    h.Step();
    return overlay;
  }
};

TEST_F(CrazyBoxTest, FirstTapFillsLessThanTheRestAndTheFifthReachesTheGoal) {
  CrazyBoxManager* overlay = Open(0);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(overlay->carzyBoxPanel->activeSelf());
  EXPECT_FALSE(box->bonusText->gameObject()->activeSelf());
  // The first tap adds 0.09 and each later one 0.15, so the fifth gives 0.09 + 4 * 0.15 = 0.69.
  const float expected[] = {0.09f, 0.24f, 0.39f, 0.54f, 0.69f};
  for (int tap = 0; tap < 5; ++tap) {
    EXPECT_FALSE(box->finished) << "before tap " << tap + 1;
    box->OnClickBox();
    EXPECT_NEAR(box->fill(), expected[tap], 1e-5) << "tap " << tap + 1;
    h.Step();
  }
  EXPECT_TRUE(box->finished);
  box->OnClickBox();  // ignored once finished
  EXPECT_NEAR(box->fill(), 0.69f, 1e-5);
  // The finished overlay lingers: still there after 0.1 s, gone by 0.25 s.
  h.Advance(0.1f);
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  h.Advance(0.15f);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_FALSE(overlay->carzyBoxPanel->activeSelf());
  EXPECT_EQ(losses, 0);
}

TEST_F(CrazyBoxTest, LaterTapsAlsoMakeUpOneFrameOfDrain) {
  Open(0.5f);
  box->OnClickBox();
  h.Step();
  float before = box->fill();
  box->OnClickBox();
  // The frame's drain is added on top of the 0.15. At 60 frames a second that would be 0.5 / 60,
  // about 0.008.
  EXPECT_NEAR(box->fill() - before, 0.15f + 0.5f * eng::Time::deltaTime, 1e-5);
}

TEST_F(CrazyBoxTest, UntappedBoxDrainsToEmptyAndLosesOnce) {
  for (bool dismiss : {true, false}) {
    // Both rounds share one fixture, so the ad state and the loss count are cleared by hand.
    ResetAds();
    losses = 0;
    CrazyBoxManager* overlay = Open(0.5f);
    ASSERT_NE(overlay, nullptr);
    overlay->dismissOnLose = dismiss;
    h.Advance(1);
    EXPECT_EQ(box->fill(), 0) << "a fresh box does not drain";
    box->OnClickBox();
    // One tap gives 0.09, which drains at 0.5 a second in 0.18 s. After 0.15 s about 0.015 is
    // left, and after 0.25 s nothing.
    h.Advance(0.15f);
    EXPECT_GT(box->fill(), 0);
    h.Advance(0.1f);
    EXPECT_EQ(box->fill(), 0);
    EXPECT_EQ(losses, 1) << dismiss;
    EXPECT_EQ(overlay->gameObject()->activeSelf(), !dismiss);
    h.Advance(1);
    EXPECT_EQ(losses, 1) << dismiss;
    CrazyBoxManager::DestroyCarzyBox();
    h.Step();
    EXPECT_FALSE(CrazyBoxManager::instance);
  }
}

TEST_F(CrazyBoxTest, ShowingAgainStartsAFreshBox) {
  CrazyBoxManager* overlay = Open(0);
  for (int i = 0; i < 5; ++i) box->OnClickBox();
  h.Advance(0.3f);
  ASSERT_FALSE(overlay->gameObject()->activeSelf());
  CrazyBoxManager::ShowCrazyBox();
  EXPECT_TRUE(overlay->carzyBoxPanel->activeSelf());
  EXPECT_EQ(box->fill(), 0);
  EXPECT_FALSE(box->finished);
  EXPECT_TRUE(box->progressBar->gameObject()->activeSelf());
}

TEST_F(CrazyBoxTest, GateRefusalCreatesButDoesNotShowTheOverlay) {
  Debugger::debugMode = true;
  At(Beijing(2025, 3, 10, 10));  // a work day
  CrazyBoxManager::CreateCarzyBox();
  ASSERT_TRUE(CrazyBoxManager::instance);
  EXPECT_FALSE(CrazyBoxManager::instance->carzyBoxPanel->activeSelf());
  EXPECT_EQ(CrazyBoxManager::instance->GetComponentInChildren<CrazyBox>(), nullptr);  // nothing of it runs
  EXPECT_TRUE(h.log.Contains("CrazyBox Block By Area"));

  // Without the restriction flag the gate is not asked.
  CrazyBoxManager::instance->blackAD = false;
  // The clock still reads the work day, so only the cleared flag lets the overlay through.
  CrazyBoxManager::ShowCrazyBox();
  EXPECT_TRUE(CrazyBoxManager::instance->carzyBoxPanel->activeSelf());
}

}  // namespace
