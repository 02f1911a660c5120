#include <gtest/gtest.h>

#include "engine/core/findobjects.h"
#include "engine/input/input.h"
#include "engine/render/linerenderer.h"
#include "tests/game/level/shipped_rig.h"
#include "tools/debugdraw/collidervisualizer.h"

namespace {

// F3 outlines the whole running level, bullets fired afterwards included,
// and takes it all away again; lines the game draws itself are left alone.
TEST(ColliderOverlay, F3ShowsEveryShapeOfTheLevelAndHidesThemAgain) {
  shipped::Play play;
  ASSERT_TRUE(play.Open(GameMode::Classic, 3));
  size_t linesBefore = eng::FindObjectsOfType<eng::LineRenderer>().size();
  ASSERT_TRUE(eng::FindObjectsOfType<ColliderVisualizer>().empty());

  play.h.PressKey(eng::Key::F3);
  auto shown = eng::FindObjectsOfType<ColliderVisualizer>();
  ASSERT_FALSE(shown.empty());
  auto* level = play.info()->gameObject();
  ASSERT_TRUE(level->GetComponent<ColliderVisualizer>()) << "the level's own root carries one";
  // Walls, the enemy's parts: the level's line has every shape.
  EXPECT_GT(level->GetComponent<ColliderVisualizer>()->line()->positionCount(), 30);

  play.h.PointerDown(play.Screen({0, 8}));
  play.h.Step(3);
  play.h.PointerUp(play.Screen({0, 8}));
  play.h.Step(3);
  auto bullets = eng::FindObjectsOfType<Bullet>();
  ASSERT_FALSE(bullets.empty());
  EXPECT_TRUE(bullets[0]->GetComponentInChildren<ColliderVisualizer>()) << "a new bullet is outlined too";
  EXPECT_FALSE(bullets[0]->GetComponent<ColliderVisualizer>()) << "its trail stays its own";

  play.h.PressKey(eng::Key::F3);
  EXPECT_TRUE(eng::FindObjectsOfType<ColliderVisualizer>().empty());
  size_t bulletTrails = eng::FindObjectsOfType<Bullet>().size();
  EXPECT_EQ(eng::FindObjectsOfType<eng::LineRenderer>().size(), linesBefore + bulletTrails);
}

}  // namespace
