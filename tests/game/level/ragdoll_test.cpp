/*
 * Launches small two-part ragdolls at walls, and boxes, a bullet or another body at the ragdolls,
 * then checks health, hinge limits and the level controller's state. Gravity is off on the bodies,
 * so the speed a test sets is the speed of the impact, and the expected health can be worked out
 * by hand. A doll is built before SetUp, which starts the controller, and speeds are set after the
 * first step. The effect counter is shared by the whole program, so the test that reads it clears
 * it first.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/level/enemychildren.h"
#include "game/level/hostages.h"
#include "game/level/hostageschild.h"
#include "game/level/physicslayers.h"
#include "tests/game/level/level_rig.h"

using eng::PlayerPrefs;
using levelrig::Rig;

namespace {

int effects = 0;

// The count goes up in the prefab's factory, so it tells how many effects were built, even if they
// are gone by the time of the check.
eng::Prefab Effect() {
  return eng::Prefab("Fx", [] {
    ++effects;
    return eng::GameObject::Create("Fx");
  });
}

// The box is 0.5 high, so at the default position its top lies at y 0.25. The tag is the caller's
// choice because it decides whether a contact hurts.
eng::GameObject* Wall(const char* tag, eng::Vector2 at = {0, 0}) {
  auto* w = eng::GameObject::Create("Wall");
  w->SetTag(tag);
  w->SetLayer(PhysicsLayers::Level);
  w->transform()->SetPosition(at);
  w->AddComponent<eng::BoxCollider2D>(eng::Vector2{10, 0.5f});
  return w;
}

// A two-part ragdoll above the wall: a torso and, hinged on top of it, an
// arm; without gravity, launched straight down so only the torso lands.
template <typename Root, typename Part>
struct Doll {
  Root* root = nullptr;
  eng::Rigidbody2D *torso = nullptr, *arm = nullptr;
  eng::HingeJoint2D* hinge = nullptr;
  // The parts hang under the root that holds the health, so hits on either count against one body.
  // The torso starts with its underside at 0.6, which is 0.35 above a wall at the origin.
  Doll(const char* tag, bool kinematic = false) {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Doll");
    root = go->AddComponent<Root>();
    auto part = [&](const char* name, eng::Vector2 at) {
      auto* p = eng::GameObject::Create(name, go->transform());
      p->SetTag(tag);
      p->SetLayer(PhysicsLayers::Ragdoll);
      p->transform()->SetPosition(at);
      auto* rb = p->AddComponent<eng::Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetIsKinematic(kinematic);
      p->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.4f, 0.4f});
      p->AddComponent<Part>()->deathVFXTemplate = Effect();
      return rb;
    };
    torso = part("Torso", {0, 0.8f});
    arm = part("Arm", {0, 1.3f});
    hinge = arm->gameObject()->AddComponent<eng::HingeJoint2D>();
    hinge->SetConnectedBody(torso);
    // The anchor is in the arm's own space: 1.3 - 0.25 puts the pivot at 1.05, midway in the gap
    // between the torso's top at 1.0 and the arm's underside at 1.1.
    hinge->SetAnchor({0, -0.25f});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30});
  }
  void Launch(float speed) {
    // Straight down, level with the wall, so only the torso's fall decides.
    torso->SetVelocity({0, -speed});
    // The arm gets the same speed as the torso, so the hinge does not pull on either before the
    // landing.
    arm->SetVelocity({0, -speed});
  }
};

using EnemyDoll = Doll<Enemy, EnemyChildren>;
using HostageDoll = Doll<Hostages, HostagesChild>;

struct ContactCase {
  const char* name;
  std::vector<float> speeds;  // successive hits
  const char* wallTag;
  bool dead;
  // Not clamped at zero: a hit of 6 on the starting 5 leaves -1.
  float healthLeft;
  bool loosened;
};

class EnemyContacts : public ::testing::TestWithParam<ContactCase> {};

// Each hit: put the doll back above the wall and let it fall at the speed.
TEST_P(EnemyContacts, DamageOnlyAboveTheThreshold) {
  const ContactCase& c = GetParam();
  Rig r;
  Wall(c.wallTag);
  EnemyDoll doll("Enemy");
  r.SetUp(GameMode::Classic, 3, 3);
  // Two parts, but one entry in the controller's list.
  ASSERT_EQ(r.gm->enemylist.size(), 1u);
  r.h.Step();
  for (float v : c.speeds) {
    // Both parts go back, so the next hit again has 0.35 to fall and the hinge is not stretched.
    // Launch then overwrites whatever speed the last landing left.
    doll.torso->SetPosition({0, 0.8f});
    doll.arm->SetPosition({0, 1.3f});
    doll.Launch(v);
    // Long enough for the slowest case: 0.35 at a speed of 0.8 takes about 0.44 seconds.
    r.h.Advance(1.0f);
  }
  EXPECT_EQ(doll.root->isDied, c.dead);
  // A hit faster than 1 takes its speed off the health, so 3 and then 2.5 leave 5 - 5.5 = -0.5.
  // The tolerance is for the impact speed the physics works out.
  EXPECT_NEAR(doll.root->currentHealth, c.healthLeft, 0.05f);
  // A hit that hurts also switches the hinge limits off, even when the enemy lives, as with 1.25.
  EXPECT_EQ(!doll.hinge->useLimits(), c.loosened);
  EXPECT_EQ(r.gm->enemylist.empty(), c.dead);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, EnemyContacts,
    ::testing::Values(ContactCase{"OneHardHit", {6}, "Wall", true, -1, true},
                      ContactCase{"TwoHitsKillOnTheSecond", {3, 2.5f}, "Wall", true, -0.5f, true},
                      // A hit for exactly the health left kills: nothing is left over.
                      ContactCase{"HitForExactlyTheHealthLeft", {5}, "Wall", true, 0, true},
                      ContactCase{"ExactlyAtThreshold", {1}, "Wall", false, 5, false},
                      ContactCase{"BelowThreshold", {0.8f}, "Wall", false, 5, false},
                      ContactCase{"JustAbove", {1.25f}, "Wall", false, 3.75f, true},
                      ContactCase{"UntaggedGroundNeverHurts", {6}, "Untagged", false, 5, false},
                      ContactCase{"DestructibleBoxHurts", {2}, "CanDestroyBox", false, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyEffects, TwoEffectsOnALivingEnemyNoneWhenSwitchedOff) {
  for (int setting : {1, 0}) {
    Rig r;
    PlayerPrefs::SetInt("ButtonState_3", setting);
    Wall("Wall");
    EnemyDoll doll("Enemy");
    r.SetUp(GameMode::Classic, 3, 3);
    r.h.Step();
    // Cleared after the setup and the first step, so what is counted comes from the landing.
    effects = 0;
    doll.Launch(2);
    r.h.Advance(0.5f);
    // 5 - 2 = 3 under both settings: the preference switches the effects, not the damage.
    EXPECT_NEAR(doll.root->currentHealth, 3, 0.05f);
    EXPECT_EQ(effects, setting ? 2 : 0) << "setting " << setting;
  }
}

TEST(EnemyBullet, OverlapReportsTheEnemyAndTheControllerCountsItOnce) {
  Rig r;
  EnemyDoll doll("Enemy");
  auto extra = r.AddEnemies(1);  // keeps the level from being won
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  eng::GameObject* bullet;
  {
    eng::Staging staging;
    bullet = eng::GameObject::Create("Bullet");
    bullet->SetTag("Bullet");
    bullet->SetLayer(PhysicsLayers::BulletTrigger);
    bullet->transform()->SetPosition({0, -2});
    auto* rb = bullet->AddComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    bullet->AddComponent<eng::CircleCollider2D>(0.1f)->SetIsTrigger(true);
    rb->SetVelocity({0, 20});  // up through the torso, then the arm
  }
  r.h.Advance(0.5f);
  EXPECT_EQ(r.h.log.Count("Bullet hit detected."), 2) << "once per part";
  // The list held the doll and the extra enemy. Two hits were logged but one entry went, so the
  // second part's report did not remove anything more.
  EXPECT_EQ(r.gm->enemylist.size(), 1u);
  EXPECT_FALSE(doll.root->isDied) << "a bullet kill leaves health alone";
  EXPECT_FALSE(doll.hinge->useLimits());
  // With the last enemy gone the win is still not immediate, so time has to pass before it is
  // checked.
  r.gm->RemoveEnemy(extra[0]);
  r.h.Advance(1.6f);
  EXPECT_TRUE(r.gm->hasWon);
}

// ---- hostages ----

TEST(HostageContacts, HardKnockKillsAndLosesAtOnce) {
  Rig r;
  Wall("Wall");
  HostageDoll doll("Hostages");
  r.SetUp(GameMode::Hostage, 3, 3);
  r.h.Step();
  doll.Launch(6);
  // Stops on the very frame of the death. Advancing a fixed time instead would let a late loss
  // pass the check below. The 60 steps bound the wait if the hostage never dies.
  for (int i = 0; i < 60 && !doll.root->isDied; ++i) r.h.Step();
  EXPECT_TRUE(doll.root->isDied);
  EXPECT_TRUE(r.gm->hasLost) << "in the frame of the death";
}

struct BoxCase {
  float speed;
  bool released;
  float health;
};

TEST(HostageContacts, BoxesOnAHeldHostage) {
  // The slow box stays under the threshold and changes nothing; the fast one takes 3 from 5 and
  // frees the arm.
  const BoxCase cases[] = {{0.5f, false, 5}, {3, true, 2}};
  for (const auto& c : cases) {
    Rig r;
    // Kinematic parts stand for a hostage that is held in place until a hit releases it.
    HostageDoll doll("Hostages", /*kinematic=*/true);
    eng::Rigidbody2D* box;
    {
      eng::Staging staging;
      auto* go = eng::GameObject::Create("Crate");
      go->SetTag("CanDestroyBox");
      go->SetLayer(eng::Layers::Default);
      go->transform()->SetPosition({0, 1.4f});
      box = go->AddComponent<eng::Rigidbody2D>();
      box->SetGravityScale(0);
      go->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.5f, 0.5f});
    }
    r.SetUp(GameMode::Hostage, 3, 3);
    r.h.Step();
    box->SetVelocity({0, -c.speed});
    r.h.Advance(0.6f);
    EXPECT_EQ(!doll.hinge->useLimits(), c.released) << c.speed;
    EXPECT_EQ(!doll.arm->isKinematic(), c.released) << c.speed;
    // The hinge sits on the arm, so the arm is the part that can be released.
    EXPECT_TRUE(doll.torso->isKinematic()) << "a part without a hinge stays held";
    EXPECT_NEAR(doll.root->currentHealth, c.health, 0.05f) << c.speed;
    EXPECT_FALSE(r.gm->hasLost);
  }
}

// The speed of 8 is above the 6 that kills a hostage against a wall, so it is what the body is,
// not how hard it lands, that spares the hostage here.
TEST(HostageContacts, EnemiesFallingOnAHostageDoNotHurt) {
  Rig r;
  HostageDoll doll("Hostages");
  eng::Rigidbody2D* enemyPart;
  {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("EnemyPart");
    go->SetTag("Enemy");
    go->transform()->SetPosition({0, 2});
    enemyPart = go->AddComponent<eng::Rigidbody2D>();
    enemyPart->SetGravityScale(0);
    go->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.4f, 0.4f});
  }
  r.SetUp(GameMode::Hostage, 3, 3);
  r.h.Step();
  enemyPart->SetVelocity({0, -8});
  r.h.Advance(0.5f);
  // Compared exactly, without a tolerance, because no damage at all may have been taken.
  EXPECT_EQ(doll.root->currentHealth, 5);
  EXPECT_TRUE(doll.hinge->useLimits());
}

}  // namespace
