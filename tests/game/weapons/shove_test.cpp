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
#include "engine/testing/harness.h"
#include "game/level/enemychildren.h"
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

// A standing enemy on a floor, shot once; the first parts the bullet reaches
// move off along its flight in the step they are hit.
TEST_P(Shove, PushesTheHitPartAlongTheFlight) {
  const ShoveCase& c = GetParam();
  eng::testing::Harness h;
  eng::PlayerPrefs::OpenInMemory();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  content::RegisterTemplates();
  {
    eng::Staging staging;
    auto* floor = eng::GameObject::Create("Floor");
    floor->SetTag("Wall");
    floor->SetLayer(PhysicsLayers::Level);
    floor->transform()->SetPosition({0, -0.25f});
    floor->AddComponent<eng::BoxCollider2D>(eng::Vector2{20, 0.5f});
    levelfile::Ragdoll desc;
    desc.facingLeft = true;
    content::BuildEnemy(nullptr, desc);
  }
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

}  // namespace
