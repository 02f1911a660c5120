// A bullet pushes the part it hits along its flight: the shove is measured
// from where the bullet met the part, not from where the physics step left
// it (a fast bullet is past the part's pivot by then).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/levelfile.h"
#include "content/templates.h"
#include "engine/core/findobjects.h"
#include "engine/core/prefab.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/prefs/playerprefs.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/testing/harness.h"
#include "game/level/enemychildren.h"
#include "game/level/physicslayers.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bullet.h"

namespace {

struct ShoveCase {
  const char* name;
  float speed;
  eng::Vector2 from;  // where the bullet is created, relative to the feet
  float angle;        // flight direction in degrees (0 is to the right)
};

class Shove : public ::testing::TestWithParam<ShoveCase> {};

eng::GameObject* LevelWall(eng::Vector2 at, eng::Vector2 size) {
  auto* wall = eng::GameObject::Create("Wall");
  wall->SetTag("Wall");
  wall->SetLayer(PhysicsLayers::Level);
  wall->transform()->SetPosition(at);
  wall->AddComponent<eng::BoxCollider2D>(size);
  return wall;
}

// A standing enemy with its feet at the origin, on a floor, with the
// game's templates; `sideWall` stands where a level's right wall would.
void StandingEnemy(bool sideWall) {
  eng::PlayerPrefs::OpenInMemory();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  content::RegisterTemplates();
  eng::Staging staging;
  LevelWall({0, -0.25f}, {60, 0.5f});
  if (sideWall) LevelWall({12, 4}, {0.3f, 8});
  levelfile::Ragdoll desc;
  desc.facingLeft = true;
  content::BuildEnemy(nullptr, desc);
}

// A standing enemy on a floor, shot once; the first parts the bullet reaches
// move off along its flight in the step they are hit.
TEST_P(Shove, PushesTheHitPartAlongTheFlight) {
  const ShoveCase& c = GetParam();
  eng::testing::Harness h;
  StandingEnemy(false);
  h.Advance(0.5f);  // standing still on the floor

  std::vector<eng::Rigidbody2D*> parts;
  for (auto* p : eng::FindObjectsOfType<EnemyChildren>()) parts.push_back(p->GetComponent<eng::Rigidbody2D>());
  ASSERT_EQ(parts.size(), 10u);
  std::vector<eng::Vector2> before;
  for (auto* rb : parts) before.push_back(rb->velocity());

  float rad = c.angle * 3.14159265f / 180;
  eng::Vector2 dir{std::cos(rad), std::sin(rad)};
  auto* bullet = eng::Instantiate(eng::Resources::LoadTemplate("Bullet"), {c.from.x, c.from.y, 0}, eng::Quaternion::identity())
                     ->GetComponent<Bullet>();
  bullet->speed = c.speed;
  bullet->Shoot(dir);

  // Step by step until a part has been shoved; its velocity then is the
  // shove alone (the joints pass it on only in the next step).
  int hit = -1;
  for (int step = 0; step < 120 && hit < 0; ++step) {
    eng::Physics2D::Simulate(0.02f);
    for (size_t i = 0; i < parts.size(); ++i)
      if ((parts[i]->velocity() - before[i]).magnitude() > 1) hit = static_cast<int>(i);
  }
  ASSERT_GE(hit, 0) << "the bullet reached no part";
  for (size_t i = 0; i < parts.size(); ++i) {
    eng::Vector2 change = parts[i]->velocity() - before[i];
    if (change.magnitude() <= 1) continue;
    EXPECT_GT(eng::Vector2::Dot(change, dir), 0)
        << parts[i]->gameObject()->name() << " was pushed back toward the shooter: (" << change.x << ", " << change.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Hits, Shove,
                         ::testing::Values(ShoveCase{"SlowAtTheChest", 10, {-4, 1.2f}, 0},
                                           ShoveCase{"GameSpeedAtTheChest", 22, {-4, 1.2f}, 0},
                                           ShoveCase{"FastAtTheChest", 45, {-4, 1.2f}, 0},
                                           ShoveCase{"GameSpeedAtTheHead", 22, {-4, 1.75f}, 0},
                                           ShoveCase{"FastAtTheHead", 45, {-4, 1.75f}, 0},
                                           ShoveCase{"GameSpeedAtTheLegs", 22, {-4, 0.35f}, 0},
                                           ShoveCase{"FastAtTheLegs", 45, {-4, 0.35f}, 0},
                                           ShoveCase{"FromTheRightAtTheChest", 22, {4, 1.1f}, 180},
                                           ShoveCase{"DownwardIntoTheHead", 22, {-3, 4.5f}, -45},
                                           ShoveCase{"UpwardIntoTheBody", 22, {-3, 0.2f}, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hard shot at each part of a standing enemy: in the 60 frames after the
// hit every limb stays on its hinge, and two seconds on the body lies still
// instead of gliding along the floor.
TEST(ShotRagdoll, LimbsStayJoinedAndTheBodyComesToRest) {
  const float heights[] = {0.35f, 0.9f, 1.2f, 1.4f, 1.75f};  // legs, hips, chest, arms, head
  for (float y : heights) {
    SCOPED_TRACE(::testing::Message() << "shot at height " << y);
    eng::testing::Harness h;
    StandingEnemy(true);
    h.Advance(0.5f);
    auto* bullet = eng::Instantiate(eng::Resources::LoadTemplate("Bullet"), {-4, y, 0}, eng::Quaternion::identity())
                       ->GetComponent<Bullet>();
    bullet->Shoot({1, 0});
    float worstGap = 0;
    for (int frame = 0; frame < 90; ++frame) {
      h.Step();
      for (auto* hinge : eng::FindObjectsOfType<eng::HingeJoint2D>()) {
        eng::Vector2 a = hinge->transform()->TransformPoint({hinge->anchor().x, hinge->anchor().y, 0});
        eng::Vector2 b = hinge->connectedBody()->transform()->TransformPoint(
            {hinge->connectedAnchor().x, hinge->connectedAnchor().y, 0});
        worstGap = std::max(worstGap, (a - b).magnitude());
      }
    }
    EXPECT_LT(worstGap, 0.12f) << "a limb came off its hinge: " << worstGap;
    h.Advance(2);
    float fastest = 0;
    for (auto* p : eng::FindObjectsOfType<EnemyChildren>())
      fastest = std::max(fastest, p->GetComponent<eng::Rigidbody2D>()->velocity().magnitude());
    EXPECT_LT(fastest, 0.2f) << "the body still slides: " << fastest;
  }
}

}  // namespace
