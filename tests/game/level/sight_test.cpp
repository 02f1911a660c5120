// The gun's sight in shipped levels: it points at the pointer, and where it
// ends on a wall, the bullet fired at the same aim meets that wall first.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/linerenderer.h"
#include "game/weapons/laser.h"
#include "tests/game/level/shipped_rig.h"

namespace {

// Remembers what the bullet it rides on touched first.
class FirstContact : public eng::Behaviour {
  ENG_COMPONENT(FirstContact)

 public:
  eng::Ref<eng::GameObject> first;
  void OnCollisionEnter2D(const eng::Collision2D& c) override {
    if (!first) first = c.gameObject();
  }
};

struct SightCase {
  GameMode mode;
  int level;
  float angle;  // from the shoulder, degrees; the aim is 9 units along it
};

float AngleBetween(eng::Vector2 a, eng::Vector2 b) {
  return std::acos(std::clamp(eng::Vector2::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * 57.29578f;
}

TEST(ShippedSight, PointsAtThePointerAndEndsWhereTheBulletMeetsTheWall) {
  // Aims well off the line from the gun through the world's origin.
  const SightCase cases[] = {
      {GameMode::Classic, 1, 30},  {GameMode::Classic, 1, -25}, {GameMode::Classic, 1, 75},
      {GameMode::Classic, 8, 50},  {GameMode::Classic, 8, -10}, {GameMode::Classic, 8, 100},
      {GameMode::Hostage, 2, 35},  {GameMode::Hostage, 2, -30}, {GameMode::Hostage, 2, 80},
  };
  int onWalls = 0;
  for (const SightCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << SaveKeys::ModeText(c.mode) << " " << c.level << " at " << c.angle);
    shipped::Play p;
    ASSERT_TRUE(p.Open(c.mode, c.level));
    auto* laser = eng::FindObjectOfType<Laser>();
    ASSERT_TRUE(laser && laser->lineRenderer);
    eng::Vector2 shoulder = eng::GameObject::Find("ArmWithGun")->transform()->position();
    float rad = c.angle * 3.14159265f / 180;
    eng::Vector2 aim{std::clamp(shoulder.x + 9 * std::cos(rad), -13.5f, 13.5f),
                     std::clamp(shoulder.y + 9 * std::sin(rad), -7.5f, 7.5f)};

    p.h.PointerDown(p.Screen(aim));
    p.h.Step(3);
    ASSERT_TRUE(laser->lineRenderer->enabled());
    eng::Vector2 start = laser->lineRenderer->GetPosition(0);
    eng::Vector2 end = laser->lineRenderer->GetPosition(1);
    eng::Vector2 muzzle = eng::GameObject::Find("Muzzle")->transform()->position();
    EXPECT_LT(AngleBetween(end - start, aim - muzzle), 0.5f) << "the sight points elsewhere";

    // A sight shorter than its full length stopped on a wall.
    eng::Collider2D* wall = nullptr;
    if ((end - start).magnitude() < Laser::kLength - 0.01f)
      for (auto* col : eng::Physics2D::OverlapCircleAll(end, 0.02f, Laser::RayMask()))
        if (col->CompareTag("Wall")) wall = col;
    p.h.PointerUp(p.Screen(aim));
    p.h.Step();
    auto bullets = eng::FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    auto* seen = bullets[0]->gameObject()->AddComponent<FirstContact>();
    eng::Ref<FirstContact> watch(seen);
    for (int i = 0; i < 180 && watch && !watch->first; ++i) p.h.Step();
    if (!wall) continue;
    ++onWalls;
    ASSERT_TRUE(watch && watch->first) << "the bullet touched nothing";
    EXPECT_EQ(watch->first.get(), wall->gameObject())
        << "the sight ended on " << wall->gameObject()->name() << ", the bullet met " << watch->first->name();
  }
  EXPECT_GE(onWalls, 3) << "too few aims ended on a wall to check the bullets";
}

}  // namespace
