// Fast bullets against thin walls and thin limbs: nothing may slip through.
// Each table cell fires a few hundred bullets at once (bullets never meet
// each other), at angles spread over 0..85 degrees from the wall's normal and
// at random phases of the fixed step, and steps only until all have arrived.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"
#include "tests/engine/physics_testing.h"

namespace {

using namespace eng;
using physics_testing::Body;

constexpr float kStep = 0.02f;
constexpr int kShots = 300;
constexpr float kBulletRadius = 0.05f;

// A small fixed generator: the same shots on every machine.
struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

class Counter : public Behaviour {
  ENG_COMPONENT(Counter)
 public:
  int overlaps = 0;
  void OnTriggerEnter2D(Collider2D& other) override { overlaps += other.gameObject()->name() == "Limb"; }
};

struct Shot {
  Rigidbody2D* body;
  Counter* counter;
};

// Bullets aimed at the plane x = 0 from the left, one lane each. With a
// trigger, each bullet carries a trigger child and counts the limbs it
// overlaps; without, it counts the trigger limbs its solid collider overlaps.
std::vector<Shot> Fire(float speed, bool continuous, uint32_t seed, bool withTrigger, int layer = PhysicsLayers::BulletSolid) {
  Lcg rng{seed};
  std::vector<Shot> shots;
  for (int i = 0; i < kShots; ++i) {
    float angle = 85.0f * static_cast<float>(i) / (kShots - 1) * Mathf::Deg2Rad;
    Vector2 dir(std::cos(angle), std::sin(angle));
    // Somewhere within one step's travel of the wall, so every phase of the
    // step is tried.
    float gap = kBulletRadius + 0.01f + rng.Next() * speed * kStep;
    GameObject* b = GameObject::Create("Bullet");
    b->SetLayer(layer);
    b->transform()->SetPosition({-gap, 3.0f * static_cast<float>(i) - dir.y / dir.x * gap});
    b->AddComponent<CircleCollider2D>(kBulletRadius)->SetSharedMaterial(PhysicsMaterial2D{0, 1});
    auto* rb = Body(b, RigidbodyType2D::Dynamic, 0);
    rb->SetFreezeRotation(true);
    if (continuous) rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    rb->SetVelocity(dir * speed);
    if (withTrigger) {
      GameObject* t = GameObject::Create("BulletTrigger", b->transform());
      t->SetLayer(PhysicsLayers::BulletTrigger);
      t->AddComponent<CircleCollider2D>(kBulletRadius)->SetIsTrigger(true);
    }
    shots.push_back({rb, b->AddComponent<Counter>()});
  }
  return shots;
}

// Steps until every bullet has had the time to reach the wall and go on for
// a step or two.
int StepsFor(float speed, float extra) {
  float slowest = speed * std::cos(85.0f * Mathf::Deg2Rad);
  return static_cast<int>(std::ceil((kBulletRadius + 0.01f + speed * kStep + extra) / (slowest * kStep))) + 3;
}

int PassesThroughWall(float speed, float thickness, bool continuous, uint32_t seed) {
  eng::testing::Harness h(kStep);
  Physics2D::SetContinuousPhysics(continuous);
  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(PhysicsLayers::Level);
  wall->transform()->SetPosition({thickness / 2, 450});
  wall->AddComponent<BoxCollider2D>(Vector2{thickness, 1000});
  auto shots = Fire(speed, continuous, seed, false);
  h.Step(StepsFor(speed, 0));
  int passed = 0, back = 0;
  for (const Shot& s : shots) {
    passed += s.body->position().x > thickness;
    back += s.body->velocity().x <= 1e-3f;  // bounced, or slid along it when too slow to bounce
  }
  EXPECT_EQ(passed + back, kShots) << "every bullet reached the wall: it went through or was stopped";
  return passed;
}

TEST(PhysicsTunnelling, ContinuousBulletsNeverPassAStaticWall) {
  uint32_t seed = 1;
  for (float speed : {10.0f, 30.0f, 60.0f})
    for (float thickness : {0.05f, 0.2f, 1.0f})
      EXPECT_EQ(PassesThroughWall(speed, thickness, true, seed++), 0) << speed << " units/s, wall " << thickness;
}

// The same shots with continuous collision switched off do slip through a
// thin wall: the check above can fail.
TEST(PhysicsTunnelling, WithoutContinuousCollisionBulletsPassThinWalls) {
  EXPECT_GT(PassesThroughWall(60, 0.05f, false, 7), kShots / 4);
}

// The limb is solid and the bullet carries the trigger, or the limb is the
// trigger and the bullet only its solid collider.
int MissedLimbOverlaps(float speed, bool continuous, uint32_t seed, bool limbIsTrigger = false) {
  eng::testing::Harness h(kStep);
  const float limb = 0.1f;
  GameObject* l = GameObject::Create("Limb");
  l->SetLayer(PhysicsLayers::Ragdoll);
  l->transform()->SetPosition({limb / 2, 450});
  l->AddComponent<BoxCollider2D>(Vector2{limb, 1000})->SetIsTrigger(limbIsTrigger);
  Body(l, RigidbodyType2D::Dynamic, 0)->SetMass(1000);
  auto shots = Fire(speed, continuous, seed, !limbIsTrigger, limbIsTrigger ? Layers::Default : PhysicsLayers::BulletSolid);
  h.Step(StepsFor(speed, limb + 2 * kBulletRadius));
  int missed = 0;
  for (const Shot& s : shots) {
    EXPECT_GT(s.body->position().x, limb + kBulletRadius) << "went through the limb";
    EXPECT_LE(s.counter->overlaps, 1) << "one overlap, reported once";
    missed += s.counter->overlaps == 0;
  }
  return missed;
}

TEST(PhysicsTunnelling, ContinuousBulletsOverlapEveryThinLimbOnce) {
  uint32_t seed = 100;
  for (float speed : {10.0f, 30.0f, 60.0f}) {
    EXPECT_EQ(MissedLimbOverlaps(speed, true, seed++), 0) << speed << " units/s";
    EXPECT_EQ(MissedLimbOverlaps(speed, true, seed++, true), 0) << speed << " units/s, trigger limb";
  }
}

TEST(PhysicsTunnelling, DiscreteBulletsMissThinLimbs) {
  EXPECT_GT(MissedLimbOverlaps(60, false, 9), kShots / 4);
}

}  // namespace
