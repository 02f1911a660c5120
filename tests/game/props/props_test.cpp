/*
 * Builds level props by hand in small scenes, runs them through simulated time and checks where
 * they end up and what they spawned, hid or destroyed. Tests that throw balls use the Blast rig,
 * which switches gravity off and counts explosions; the others run on a bare harness. Objects are
 * assembled inside a Staging scope with their fields set before the first step. Nothing moves
 * between calls to Step or Advance, so the distances and speeds chosen here decide whether a
 * contact falls inside the time a test allows. An object expected to vanish is watched through an
 * eng::Ref, which turns false once it is destroyed, where a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include "engine/core/findobjects.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/camera.h"
#include "engine/render/linerenderer.h"
#include "engine/render/particlesystem.h"
#include "engine/render/spriterenderer.h"
#include "game/props/bom.h"
#include "game/props/buttonpress.h"
#include "game/props/changemultiplesprites.h"
#include "game/props/destroyps.h"
#include "game/props/fallbox.h"
#include "game/props/fitworkgroundtocamera.h"
#include "game/props/movingobstacle.h"
#include "game/props/rope2dcreator.h"
#include "game/props/ropeline.h"
#include "game/props/spawntarget.h"
#include "game/props/trapbutton.h"
#include "tests/game/weapons/blast_rig.h"

using blastrig::Blast;

namespace {

// A ball of `tag` thrown at `speed` straight down onto whatever is below it.
eng::Rigidbody2D* Throw(eng::Vector2 from, float speed, const char* tag, bool trigger = false) {
  // The material has neither friction nor bounce, so the ball adds no spin or rebound of its own,
  // and continuous detection keeps a fast ball from skipping a thin collider between two steps.
  // The caller owns the clean-up: the ball stays in the scene until it is destroyed.
  eng::Staging staging;
  auto* go = eng::GameObject::Create(tag);
  go->SetTag(tag);
  go->transform()->SetPosition(from);
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetVelocity({0, -speed});
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  auto* c = go->AddComponent<eng::CircleCollider2D>(0.2f);
  c->SetIsTrigger(trigger);
  c->SetSharedMaterial(eng::PhysicsMaterial2D{0, 0});
  return rb;
}

// ---- bombs ----

struct ImpactCase {
  // Doubles as the test's name suffix, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<float> speeds;  // one ball per impact
  const char* tag;
  float healthAfter;  // unused once it has exploded
  bool explodes;
};

class BombImpacts : public ::testing::TestWithParam<ImpactCase> {};

// Drops the balls one after another on a fixed bomb and then compares its health, or its absence,
// with the table row.
TEST_P(BombImpacts, WearItDownOrSetItOff) {
  const ImpactCase& c = GetParam();
  Blast b;
  Bom* bomb = b.MakeBomb({0, 0}, 3);
  bomb->gameObject()->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
  b.SetUp(GameMode::Classic, 3, 3);
  // Taken before the first impact, because the bomb may be destroyed inside the loop and the raw
  // pointer must not be read after that.
  eng::Ref<Bom> alive = bomb;
  for (float speed : c.speeds) {
    // The ball (radius 0.2) starts 0.6 above a bomb of radius 0.3, leaving a gap of 0.1. Even the
    // slowest one, at 0.5 units a second, closes it in 0.2 s, inside the 0.3 s allowed. Removing
    // it afterwards clears the way for the next ball, so one ball gives one impact.
    auto* ball = Throw({0, 0.6f}, speed, c.tag);
    b.h.Advance(0.3f);
    eng::Destroy(ball->gameObject());
  }
  b.h.Step();
  EXPECT_EQ(!alive, c.explodes);
  EXPECT_EQ(b.explosions.made, c.explodes ? 1 : 0);
  if (alive) {
    EXPECT_FLOAT_EQ(alive->currentHealth, c.healthAfter);
  }
}

// The rows fit a bomb that starts with 10 health and loses 4 to a knock at speed 4: two knocks
// leave 10 - 4 - 4 = 2, and a third takes more than is left. Speed 1 costs nothing. The bullet
// moves slower than that and still sets the bomb off, so its tag counts and not its speed.
INSTANTIATE_TEST_SUITE_P(
    Table, BombImpacts,
    ::testing::Values(ImpactCase{"AtTheThresholdNoHarm", {1}, "Box", 10, false},
                      ImpactCase{"TwoHardKnocks", {4, 4}, "Box", 2, false},
                      ImpactCase{"TheThirdKnockSetsItOff", {4, 4, 4}, "Box", 0, true},
                      ImpactCase{"ABulletAtOnce", {0.5f}, "Bullet", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- switch ----

TEST(ButtonPress, AnythingSetsItOffOnceAndItIsGone) {
  // The bomb stands 6 units away with a blast radius of 1, while the switch reaches only to x = 1.
  // The blast therefore cannot be what removes the switch or the other objects.
  Blast b;
  b.SetUp(GameMode::Classic, 3, 3);
  Bom* bomb = b.MakeBomb({6, 0}, 1);
  auto* removed = eng::GameObject::Create("Trapdoor");
  auto* revealed = eng::GameObject::Create("Spikes");
  revealed->SetActive(false);
  eng::GameObject* sw = nullptr;
  {
    eng::Staging staging;
    sw = eng::GameObject::Create("Switch");
    sw->AddComponent<eng::BoxCollider2D>(eng::Vector2{2, 0.3f});
    auto* press = sw->AddComponent<ButtonPress>();
    press->bom = bomb;
    press->trapObject1 = removed;
    press->trapObject2 = revealed;
  }
  // All three are expected to be destroyed, so they are held by Ref. The revealed object survives
  // and can be read through its plain pointer.
  eng::Ref<eng::GameObject> swRef = sw, bombRef = bomb->gameObject(), removedRef = removed;
  // Two things land on it in the same step: it still fires once.
  Throw({-0.5f, 0.5f}, 3, "Enemy");
  // Both balls start at the same height and speed, which makes them land together, and they are 1
  // unit apart, so with a radius of 0.2 they do not touch each other.
  Throw({0.5f, 0.5f}, 3, "Box");
  b.h.Advance(0.3f);
  EXPECT_FALSE(swRef);
  EXPECT_FALSE(bombRef);
  EXPECT_FALSE(removedRef);
  EXPECT_TRUE(revealed->activeSelf());
  EXPECT_EQ(b.explosions.made, 1);
}

// ---- trap button and fall box ----

TEST(TrapButton, ABulletSlidesItToItsPressedPlace) {
  // The enemy run is the control: same throw, other tag, and the button must stay at 0.
  for (const char* tag : {"Bullet", "Enemy"}) {
    Blast b;
    auto* target = eng::GameObject::Create("Pressed");
    // The pressed place is a separate object and not a child of the button; as a child it would
    // move along with the button and never be reached.
    target->transform()->SetPosition({0, -0.5f});
    TrapButton* button = nullptr;
    {
      eng::Staging staging;
      auto* go = eng::GameObject::Create("TrapButton");
      go->AddComponent<eng::BoxCollider2D>(eng::Vector2{1, 0.3f})->SetIsTrigger(true);
      button = go->AddComponent<TrapButton>();
      button->pressedPosition = target->transform();
      button->pressSpeed = 1;
    }
    // Ball and button are both triggers, so they overlap without pushing and any movement of the
    // button is its own. The gap is 0.4 - 0.2 - 0.15 = 0.05, crossed in 0.025 s at speed 2. That
    // leaves about 0.27 s of sliding at one unit a second, roughly halfway to -0.5.
    Throw({0, 0.4f}, 2, tag, true);
    b.h.Advance(0.3f);
    bool bullet = std::string(tag) == "Bullet";
    EXPECT_EQ(button->isPressed, bullet) << tag;
    float y = button->transform()->position().y;
    EXPECT_EQ(y < -0.1f && y > -0.5f, bullet) << "on its way, at one unit a second";
    b.h.Advance(1);
    EXPECT_FLOAT_EQ(button->transform()->position().y, bullet ? -0.5f : 0) << tag;
    // isPressed holds only during the slide: it is true on the way and false again on arrival, so
    // it can't be used to ask whether the button is down.
    EXPECT_FALSE(button->isPressed);
  }
}

// All three balls strike equally hard, so a box that falls for the bullet alone goes by the tag
// and not by the force of the hit.
TEST(FallBox, HangsUntilABulletHitsIt) {
  for (auto [tag, falls] : {std::pair{"Bullet", true}, std::pair{"Enemy", false}, std::pair{"Box", false}}) {
    Blast b;
    // The Blast rig has turned gravity off, so it must be set again after the rig is made or no
    // box would ever fall.
    eng::Physics2D::SetGravity({0, -9.81f});
    FallBox* box = nullptr;
    {
      eng::Staging staging;
      auto* go = eng::GameObject::Create("FallBox");
      go->SetTag("FallBox");
      go->AddComponent<eng::BoxCollider2D>(eng::Vector2{1, 1});
      go->AddComponent<eng::Rigidbody2D>();
      box = go->AddComponent<FallBox>();
    }
    b.h.Step();
    Throw({0, 1}, 5, tag);
    // The ball needs (1 - 0.2 - 0.5) / 5 = 0.06 s to reach the box. The remaining 0.44 s of free
    // fall would cover about 0.9 units, far beyond the 0.1 that counts as falling.
    b.h.Advance(0.5f);
    EXPECT_EQ(box->transform()->position().y < -0.1f, falls) << tag;
  }
}

// ---- moving obstacle ----

TEST(MovingObstacle, ShuttlesFromWaypointOneTurningAtBothEnds) {
  // Two points cannot tell turning back from wrapping round to the start, since both give 1, 0, 1,
  // 0. Three can: turning gives 1, 2, 1, 0, where wrapping would give 1, 2, 0.
  for (int points : {2, 3}) {
    eng::testing::Harness h;
    auto* ways = eng::GameObject::Create("Ways");
    for (int i = 0; i < points; ++i)
      eng::GameObject::Create("P" + std::to_string(i), ways->transform())->transform()->SetPosition({static_cast<float>(i), 0});
    MovingObstacle* mover = nullptr;
    {
      eng::Staging staging;
      auto* go = eng::GameObject::Create("Saw");
      go->transform()->SetPosition({0.5f, 0});
      mover = go->AddComponent<MovingObstacle>();
      mover->ways = ways;
      mover->speed = 6;
    }
    std::vector<int> visited;
    // The step limit makes an obstacle that gets stuck fail the comparison instead of looping
    // forever.
    for (int f = 0; f < 200 && visited.size() < 6; ++f) {
      int before = mover->pointIndex;
      h.Step();
      // The first index is recorded even without a change, so the list starts with the waypoint
      // the obstacle heads for at the outset.
      if (mover->pointIndex != before || visited.empty()) visited.push_back(mover->pointIndex);
    }
    std::vector<int> expected = points == 2 ? std::vector<int>{1, 0, 1, 0, 1, 0} : std::vector<int>{1, 2, 1, 0, 1, 2};
    EXPECT_EQ(visited, expected) << points << " waypoints";
  }
}

// ---- spawner ----

TEST(SpawnTarget, SpawnsWhenNoEnemyIsLeftAtMostOncePerDelay) {
  // The spawner needs two things at once: no object tagged Enemy and an expired delay. The test
  // holds back first one and then the other.
  eng::testing::Harness h;
  auto* point = eng::GameObject::Create("SpawnPoint");
  point->transform()->SetPosition({3, 1});
  int made = 0;
  SpawnTarget* spawner = nullptr;
  {
    eng::Staging staging;
    spawner = eng::GameObject::Create("Spawner")->AddComponent<SpawnTarget>();
    spawner->spawnPoint = point->transform();
    spawner->enemyTemplate = eng::Prefab("Enemy", [&made] {
      ++made;
      auto* e = eng::GameObject::Create("Enemy");
      e->SetTag("Enemy");
      return e;
    });
  }
  h.Step();
  ASSERT_EQ(made, 1) << "at once: the level starts with none";
  EXPECT_EQ(eng::GameObject::FindWithTag("Enemy")->transform()->position(), eng::Vector3(3, 1, 0));
  h.Advance(5);
  EXPECT_EQ(made, 1) << "not while it exists";
  h.Advance(1);
  // By now 6 s have passed since the first spawn, more than the 4 s delay, so only the living
  // enemy was holding the next one back.
  eng::Destroy(eng::GameObject::FindWithTag("Enemy"));
  h.Advance(1);
  EXPECT_EQ(made, 2) << "its delay ran out while the first one lived";
  eng::Destroy(eng::GameObject::FindWithTag("Enemy"));
  h.Advance(3);
  EXPECT_EQ(made, 2) << "the rest of the 4 s";
  // The extra 0.1 s leaves room for the frame in which the spawner notices that its time is up.
  h.Advance(1.1f);
  EXPECT_EQ(made, 3);
}

// ---- rope ----

TEST(Rope, SegmentsStepFromAAndAreHingedInAChainDrawnAsOneLine) {
  // Both lengths share the same ends, so the spacing has to follow from the count: 2 units per
  // axis for two segments, 1 for four.
  for (int count : {2, 4}) {
    eng::testing::Harness h;
    // Without gravity the segments stay where Generate put them, so the line can be compared with
    // them after a step.
    eng::Physics2D::SetGravity({0, 0});
    auto* a = eng::GameObject::Create("A");
    a->transform()->SetPosition({0, 4});
    auto* bEnd = eng::GameObject::Create("B");
    bEnd->transform()->SetPosition({4, 0});
    Rope2DCreator* rope = nullptr;
    {
      eng::Staging staging;
      auto* go = eng::GameObject::Create("Rope");
      go->AddComponent<eng::LineRenderer>();
      rope = go->AddComponent<Rope2DCreator>();
      rope->segmentsCount = count;
      rope->pointA = a->transform();
      rope->pointB = bEnd->transform();
      rope->trackedObject = bEnd->transform();
      rope->hingeTemplate = eng::Prefab("Segment", [] {
        eng::Staging s;
        auto* seg = eng::GameObject::Create("Segment");
        seg->AddComponent<eng::Rigidbody2D>();
        seg->AddComponent<eng::HingeJoint2D>();
        return seg;
      });
      // Generate runs before RopeLine is added, so the segments already exist when the line
      // component arrives.
      rope->Generate();
      go->AddComponent<RopeLine>();
    }
    ASSERT_EQ(rope->segments.size(), static_cast<size_t>(count));
    // The step is the whole span divided by the count, so the last segment stops one step short of
    // B. With four segments they sit at (0,4), (1,3), (2,2) and (3,1).
    float step = 4.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      eng::Vector3 p = rope->segments[i]->position();
      EXPECT_NEAR(p.x, step * static_cast<float>(i), 1e-4f);
      EXPECT_NEAR(p.y, 4 - step * static_cast<float>(i), 1e-4f);
      auto* hinge = rope->segments[i]->gameObject()->GetComponent<eng::HingeJoint2D>();
      // The first segment has no predecessor and so no connected body; every later one hangs on
      // the body just before it.
      eng::Rigidbody2D* before = i ? rope->segments[i - 1]->gameObject()->GetComponent<eng::Rigidbody2D>() : nullptr;
      EXPECT_EQ(hinge->connectedBody(), before);
    }
    h.Step();
    auto* line = rope->GetComponent<eng::LineRenderer>();
    ASSERT_EQ(line->positionCount(), count);
    EXPECT_EQ(line->GetPosition(count - 1), rope->segments[count - 1]->position());
    EXPECT_TRUE(line->enabled());
    eng::Destroy(bEnd);
    h.Step(2);
    EXPECT_FALSE(line->enabled()) << "the load is gone";
    // The result is checked without a step in between, so Delete has to take the segments out of
    // the hierarchy and the list before it returns.
    rope->Delete();
    EXPECT_EQ(rope->transform()->childCount(), 0);
    EXPECT_TRUE(rope->segments.empty());
  }
}

// ---- small effects ----

TEST(ChangeMultipleSprites, SpaceCyclesTheSkinAndStoresEachIndex) {
  eng::testing::Harness h;
  // The preferences live in memory for this test and are reset at its end, so no stored skin leaks
  // into or out of it.
  eng::PlayerPrefs::OpenInMemory();
  eng::PlayerPrefs::SetInt("SelectedSkin", 0);
  ChangeMultipleSprites* cycler = nullptr;
  {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Skin");
    go->AddComponent<eng::SpriteRenderer>();
    cycler = go->AddComponent<ChangeMultipleSprites>();
    for (const char* n : {"s0", "s1", "s2"}) cycler->sprites.push_back(eng::Sprite::FromShapes(n, {1, 1}, {}));
  }
  h.Step();
  auto* sr = cycler->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(sr->sprite.name(), "s0");
  // With three sprites the third press wraps from 2 back to 0. Index, stored value and shown
  // sprite are checked after every press because they must not drift apart.
  for (int expected : {1, 2, 0}) {
    h.PressKey(eng::Key::Space);
    EXPECT_EQ(cycler->currentSpriteIndex, expected);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SelectedSkin"), expected);
    EXPECT_EQ(sr->sprite.name(), "s" + std::to_string(expected));
  }
  eng::PlayerPrefs::ResetForTesting();
}

// Ten seconds is meant to outlast the sparks. The first check, one step in, shows that the effect
// is not removed before it has played.
TEST(DestroyPS, RemovesTheEffectOnceItsParticlesAreGone) {
  eng::testing::Harness h;
  eng::ParticleSystem* ps = eng::ParticleSystem::CreateEffect(eng::ParticlePreset::MetalSparks, {0, 0, 0});
  eng::Ref<eng::GameObject> go = ps->gameObject();
  go->AddComponent<DestroyPS>()->ps = ps;
  h.Step();
  EXPECT_TRUE(go);
  h.Advance(10);
  EXPECT_FALSE(go);
}

TEST(FitWorkgroundToCamera, FitsInsideTheViewKeepingItsAspect) {
  struct Case {
    eng::Vector3 scale, expected;
  };
  // The view: 16:9 with orthographic size 8, so 2844.4 x 1600 hundredths.
  const float H = 1600, W = 1600 * 16.0f / 9.0f;
  // A square backdrop is limited by the view's height and becomes 1600 x 1600. A 4:1 one at full
  // height would be 6400 wide, more than 2844.4, so the width limits it and its height becomes
  // 2844.4 / 4 = 711.1.
  for (Case c : {Case{{1, 1, 1}, {H, H, 0}}, Case{{4, 1, 1}, {W, W / 4, 0}}}) {
    eng::testing::Harness h;
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({2, 1, -10});
    camGo->AddComponent<eng::Camera>()->orthographicSize = 8;
    auto* back = eng::GameObject::Create("Backdrop");
    back->transform()->SetLocalScale(c.scale);
    back->AddComponent<FitWorkgroundToCamera>();
    h.Step();
    // The backdrop follows the camera in x and y only; taking over its z of -10 as well would put
    // it in the camera's own plane.
    EXPECT_EQ(back->transform()->position(), eng::Vector3(2, 1, 0));
    eng::Vector3 s = back->transform()->localScale();
    EXPECT_NEAR(s.x, c.expected.x, 0.5f);
    EXPECT_NEAR(s.y, c.expected.y, 0.5f);
    EXPECT_EQ(s.z, 0);
  }
}

}  // namespace
