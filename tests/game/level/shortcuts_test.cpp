#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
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

}  // namespace
