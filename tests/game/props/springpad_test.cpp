/*
 * Places a spring pad through the level file parser and builder, shoots balls at it and checks
 * their velocity, the pad's launch count and its squash. Going through the level text also covers
 * how size, angle and params reach the component. The balls have no gravity, friction or bounce,
 * so a change of velocity comes from the pad. A Harness must exist before PlacePad or Ball is
 * called, since both create objects in its world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/levelbuilder.h"
#include "content/levelfile.h"
#include "engine/core/findobjects.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/props/springpad.h"

namespace {

// The pad as a level file places it, on its own in an empty world.
SpringPad* PlacePad(float angle, const char* params = R"({"SpringPad.launchSpeed": 9})") {
  // The player and the enemy are put far out at x = -12 and 12, clear of the balls' paths. On a
  // parse error the function returns null, and callers must check for that: gtest's ASSERT macros
  // work only in functions returning void, so it can't stop the test itself.
  std::string text = std::string(R"({"shots": 1, "player": {"x": -12, "y": -7}, "enemies": [{"x": 12, "y": -7}],
      "props": [{"template": "SpringPad", "x": 0, "y": 0, "w": 2, "h": 0.4, "angle": )") +
                     std::to_string(angle) + R"(, "params": )" + params + "}]}";
  std::string error;
  auto data = levelfile::Parse(text, "inline", &error);
  EXPECT_TRUE(data) << error;
  if (!data) return nullptr;
  content::BuildLevel(*data);
  return eng::FindObjectOfType<SpringPad>();
}

eng::Rigidbody2D* Ball(eng::Vector2 at, eng::Vector2 velocity) {
  eng::Staging staging;
  auto* go = eng::GameObject::Create("Ball");
  go->transform()->SetPosition(at);
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity(velocity);
  go->AddComponent<eng::CircleCollider2D>(0.2f)->SetSharedMaterial(eng::PhysicsMaterial2D{0, 0});
  return rb;
}

struct LandingCase {
  const char* name;
  float angle;        // the pad's, degrees
  eng::Vector2 from;  // where the ball starts
  eng::Vector2 velocity;
  eng::Vector2 after;  // the ball's velocity once it has met the pad
};

class SpringPadLandings : public ::testing::TestWithParam<LandingCase> {};

// Tells a launch from a plain stop by the side that was hit. The slowest approach, 1.8 units at
// speed 6, takes 0.3 s, so 0.5 s covers every row.
TEST_P(SpringPadLandings, TheTopThrowsBackAlongItsUpTheRestIsABlock) {
  const LandingCase& c = GetParam();
  eng::testing::Harness h;
  SpringPad* pad = PlacePad(c.angle);
  ASSERT_TRUE(pad);
  auto* ball = Ball(c.from, c.velocity);
  h.Advance(0.5f);
  EXPECT_NEAR(ball->velocity().x, c.after.x, 0.3f);
  EXPECT_NEAR(ball->velocity().y, c.after.y, 0.3f);
  // A sideways launch shows only in x, hence the second condition. Its limit of 5 keeps a merely
  // preserved sideways speed, such as the 2 of the slant row, from counting as one.
  bool launched = c.after.y > 1 || std::fabs(c.after.x) > 5;
  EXPECT_EQ(pad->launches, launched ? 1 : 0);
}

// A launch replaces the speed along the pad's up with 9 and leaves the rest: (2, -6) becomes (2,
// 9). Turned by 90 degrees, the pad's up points to -x, so a ball arriving at (6, 0) leaves at (-9,
// 0).
INSTANTIATE_TEST_SUITE_P(
    Table, SpringPadLandings,
    ::testing::Values(LandingCase{"StraightDown", 0, {0, 2}, {0, -6}, {0, 9}},
                      LandingCase{"AtASlantKeepsTheSidewaysSpeed", 0, {-1, 2}, {2, -6}, {2, 9}},
                      LandingCase{"IntoTheSideStops", 0, {-3, 0}, {6, 0}, {0, 0}},
                      LandingCase{"FromUnderneathStops", 0, {0, -2}, {0, 6}, {0, 0}},
                      LandingCase{"TurnedOnAWallThrowsSideways", 90, {-2, 0}, {6, 0}, {-9, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpringPad, SquashesOnALaunchAndSpringsBackToItsSize) {
  eng::testing::Harness h;
  SpringPad* pad = PlacePad(0, "{}");
  ASSERT_TRUE(pad && pad->look);
  EXPECT_EQ(pad->launchSpeed, 12) << "the default without params";
  eng::Transform* look = pad->look->transform();
  const eng::Vector3 rest = look->localScale();
  Ball({0, 1}, {0, -8});
  bool squashed = false;
  // The squash is brief, so it is looked for after every step and remembered; a single look at the
  // end could miss it.
  for (int i = 0; i < 20; ++i) {
    h.Step();
    squashed = squashed || (look->localScale().x > rest.x * 1.1f && look->localScale().y < rest.y * 0.9f);
  }
  EXPECT_TRUE(squashed);
  h.Advance(0.5f);
  // Compared exactly: a remainder after each launch would add up and slowly deform the pad.
  EXPECT_EQ(look->localScale(), rest);
}

}  // namespace
