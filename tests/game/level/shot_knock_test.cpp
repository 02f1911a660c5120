#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/physics/rigidbody2d.h"
#include "tests/game/level/shipped_rig.h"

namespace {

// Levels whose stored win shoots an enemy standing on the ground or on a
// ledge: the shot must read as a hard knock, not fling the body up to the
// ceiling or across the view.
struct KnockCase {
  GameMode mode;
  int level;
};

void PrintTo(const KnockCase& c, std::ostream* os) { *os << shipped::LevelName({c.mode, c.level}); }

class ShotKnock : public ::testing::TestWithParam<KnockCase> {};

// The fastest any enemy's torso moves, and the most it rises above where it
// stood, over the stored win played through the real pointer input, sampled
// every frame from each shot until the bodies have settled.
TEST_P(ShotKnock, ShotBodyIsKnockedNotThrown) {
  auto [mode, number] = GetParam();
  shipped::Play p;
  ASSERT_TRUE(p.Open(mode, number));
  std::vector<std::pair<eng::Rigidbody2D*, float>> torsos;  // with the height it stood at
  for (Enemy* e : eng::FindObjectsOfType<Enemy>())
    if (eng::Transform* t = e->transform()->Find("Torso"))
      if (auto* rb = t->gameObject()->GetComponent<eng::Rigidbody2D>()) torsos.emplace_back(rb, rb->position().y);
  ASSERT_FALSE(torsos.empty());

  float fastest = 0, rise = 0;
  for (eng::Vector2 aim : p.info()->solution) {
    if (p.gm()->hasWon || p.gm()->hasLost) break;
    p.h.PointerDown(p.Screen(aim));
    p.h.Step(3);
    p.h.PointerUp(p.Screen(aim));
    for (int frame = 0; frame < 60 * 3; ++frame) {
      p.h.Step();
      for (auto& [rb, stood] : torsos) {
        fastest = std::max(fastest, rb->velocity().magnitude());
        rise = std::max(rise, rb->position().y - stood);
      }
    }
  }
  p.Settle();
  EXPECT_TRUE(p.gm()->hasWon);
  // A fall off a high ledge reaches about 10 units a second; a body thrown
  // by the shot went several times that.
  EXPECT_LT(fastest, 12.0f);
  // Knocked off its feet, not lifted by more than half its height.
  EXPECT_LT(rise, 1.0f);
}

// Enemies shot on a ledge (Classic 3 and 5, Hostage 3 beside its hostage),
// on the ground by a wall (Classic 6 and 14), and two standing together on
// the ground with a lookout in a booth (Classic 39). On light bodies each of
// these shots threw the enemy at 35 to 95 units a second.
INSTANTIATE_TEST_SUITE_P(Levels, ShotKnock,
                         ::testing::Values(KnockCase{GameMode::Classic, 3}, KnockCase{GameMode::Classic, 5},
                                           KnockCase{GameMode::Classic, 6}, KnockCase{GameMode::Classic, 14},
                                           KnockCase{GameMode::Classic, 39}, KnockCase{GameMode::Hostage, 3}),
                         [](const auto& info) { return shipped::LevelName({info.param.mode, info.param.level}); });

}  // namespace
