// Colliders built from several shapes (a capsule's box and two round ends, a
// concave polygon's convex pieces, a tile wall's edges or tiles) meet as one
// collider: one enter per pair while they touch, one exit when they part.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/prefab.h"
#include "engine/testing/harness.h"
#include "tests/engine/physics_testing.h"

namespace {

using namespace eng;
using physics_testing::Body;
using physics_testing::Recorder;
using physics_testing::StaticBox;

constexpr float kStep = 0.02f;

GameObject* Capsule(const std::string& name, Vector2 at, Vector2 size, CapsuleDirection2D dir) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->AddComponent<CapsuleCollider2D>(size, dir);
  return go;
}

// Static walls whose top is the line y = 0 from x = -3 to 3, each made of
// several shapes under the capsule.
struct WallCase {
  const char* name;
  std::function<GameObject*()> build;
};

GameObject* WallObject() {
  GameObject* go = GameObject::Create("Wall");
  go->transform()->SetPosition({0, 0});
  return go;
}

const WallCase kWalls[] = {
    {"Box", [] { return StaticBox("Wall", {0, -0.5f}, {6, 1}); }},
    {"ConcavePolygon",  // notched underneath: convex pieces side by side
     [] {
       GameObject* go = WallObject();
       go->AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{
           {{-3, -1}, {-0.6f, -1}, {0, -0.2f}, {0.6f, -1}, {3, -1}, {3, 0}, {-3, 0}}});
       return go;
     }},
    {"TileOutline",  // a loop of edges
     [] {
       GameObject* go = WallObject();
       go->AddComponent<CompositeCollider2D>(std::vector<std::vector<Vector2>>{
           {{-3, -1}, {-1, -1}, {1, -1}, {3, -1}, {3, 0}, {1, 0}, {-1, 0}, {-3, 0}}});
       return go;
     }},
    {"TilesSideBySide",
     [] {
       GameObject* go = WallObject();
       auto* c = go->AddComponent<CompositeCollider2D>(std::vector<std::vector<Vector2>>{
           {{-3, -1}, {0, -1}, {0, 0}, {-3, 0}}, {{0, -1}, {3, -1}, {3, 0}, {0, 0}}});
       c->SetGeometryType(CompositeCollider2D::GeometryType::Polygons);
       return go;
     }},
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallTest : public ::testing::TestWithParam<WallCase> {};

// A capsule lying flat lands on the wall (its three shapes on the wall's
// several), rests, is thrown up and lands again: an enter and an exit per
// meeting, on both sides.
TEST_P(WallTest, OneEnterAndOneExitPerMeeting) {
  eng::testing::Harness h(kStep);
  auto* wallRec = GetParam().build()->AddComponent<Recorder>();
  GameObject* cap = Capsule("Capsule", {0, 0.6f}, {2, 0.5f}, CapsuleDirection2D::Horizontal);
  auto* rb = Body(cap);
  auto* capRec = cap->AddComponent<Recorder>();
  h.Step(60);
  for (Recorder* r : {wallRec, capRec}) {
    EXPECT_EQ(r->Count("enter"), 1) << r->gameObject()->name();
    EXPECT_EQ(r->Count("exit"), 0) << r->gameObject()->name();
  }
  ASSERT_NE(capRec->First("enter"), nullptr);
  EXPECT_EQ(capRec->First("enter")->other, "Wall");
  EXPECT_FALSE(capRec->First("enter")->contacts.empty());
  EXPECT_LT(capRec->First("enter")->relativeVelocity.y, -1) << "the speed it landed with";
  EXPECT_NEAR(rb->position().y, 0.25f, 0.05f) << "resting on the wall";

  rb->SetVelocity({0, 4});
  h.Step(10);
  for (Recorder* r : {wallRec, capRec}) EXPECT_EQ(r->Count("exit"), 1) << r->gameObject()->name();
  h.Step(80);
  for (Recorder* r : {wallRec, capRec}) {
    EXPECT_EQ(r->Count("enter"), 2) << r->gameObject()->name();
    EXPECT_EQ(r->Count("exit"), 1) << r->gameObject()->name();
  }
}

// Sliding along the wall moves the touch from shape to shape (the round end
// onto the next tile before the other end leaves the last): still one touch.
TEST_P(WallTest, SlidingAcrossShapesStaysOneTouch) {
  eng::testing::Harness h(kStep);
  auto* wallRec = GetParam().build()->AddComponent<Recorder>();
  GameObject* cap = Capsule("Capsule", {-2, 0.26f}, {2, 0.5f}, CapsuleDirection2D::Horizontal);
  auto* rb = Body(cap);
  cap->GetComponent<CapsuleCollider2D>()->SetSharedMaterial(PhysicsMaterial2D{0, 0});
  auto* capRec = cap->AddComponent<Recorder>();
  h.Step(10);
  rb->SetVelocity({2, 0});
  h.Step(100);  // to x = 2: across the middle of every wall
  EXPECT_GT(rb->position().x, 1.5f);
  for (Recorder* r : {wallRec, capRec}) {
    EXPECT_EQ(r->Count("enter"), 1) << r->gameObject()->name();
    EXPECT_EQ(r->Count("exit"), 0) << r->gameObject()->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, WallTest, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Overlaps with a trigger: slow and fast movers, the capsule or the other side
// carrying the trigger, a continuous bullet that crosses all three of the
// capsule's shapes within one step, and one that ends a step inside it.
struct OverlapCase {
  const char* name;
  bool capsuleMoves;   // else a small round bullet moves through a still capsule
  bool capsuleIsTrigger;
  float speed;
  int steps;  // long enough to be through
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, OneEnterAndOneExitPerPass) {
  const OverlapCase& c = GetParam();
  eng::testing::Harness h(kStep);
  GameObject* cap = Capsule("Capsule", {0, 0}, {3, 0.3f}, CapsuleDirection2D::Horizontal);
  cap->GetComponent<CapsuleCollider2D>()->SetIsTrigger(c.capsuleIsTrigger);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<CircleCollider2D>(c.capsuleMoves ? 1.0f : 0.1f)->SetIsTrigger(!c.capsuleIsTrigger);
  Rigidbody2D* mover;
  if (c.capsuleMoves) {
    cap->transform()->SetPosition({-4, 0});
    mover = Body(cap, RigidbodyType2D::Dynamic, 0);
  } else {
    other->transform()->SetPosition({-2.1f, 0});
    mover = Body(other, RigidbodyType2D::Dynamic, 0);
    mover->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  }
  mover->SetVelocity({c.speed, 0});
  auto* capRec = cap->AddComponent<Recorder>();
  auto* otherRec = other->AddComponent<Recorder>();
  Vector2 capStart, otherStart;
  bool started = false;
  otherRec->onTrigger = [&](Collider2D&) { started = Physics2D::OverlapStart(otherStart, capStart); };
  h.Step(c.steps);
  for (Recorder* r : {capRec, otherRec}) {
    EXPECT_EQ(r->Count("trigger-enter"), 1) << r->gameObject()->name();
    EXPECT_EQ(r->Count("trigger-exit"), 1) << r->gameObject()->name();
    ASSERT_EQ(r->log.size(), 2u) << r->gameObject()->name();
    EXPECT_EQ(r->log[0].what, "trigger-enter");
  }
  // The overlap began where the first shape met: the bullet at the capsule's
  // near end, not deeper inside.
  ASSERT_TRUE(started);
  if (!c.capsuleMoves) {
    EXPECT_GT(otherStart.x, -1.85f);
    EXPECT_LT(otherStart.x, -1.45f);
    EXPECT_EQ(capStart, Vector2(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Passes, OverlapTest,
    ::testing::Values(OverlapCase{"SlowCapsule", true, false, 2, 400},
                      OverlapCase{"SlowTriggerCapsule", true, true, 2, 400},
                      OverlapCase{"FastCapsule", true, false, 60, 30},
                      OverlapCase{"BulletCrossesInOneStep", false, false, 200, 3},
                      OverlapCase{"BulletEndsAStepInside", false, false, 30, 20},
                      OverlapCase{"BulletThroughTriggerCapsule", false, true, 200, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A capsule lying across two walls touches each: one enter per collider.
TEST(PhysicsColliderPairs, OneEnterPerColliderTouched) {
  eng::testing::Harness h(kStep);
  auto* left = StaticBox("Left", {-1.5f, -0.5f}, {2, 1})->AddComponent<Recorder>();
  auto* right = StaticBox("Right", {1.5f, -0.5f}, {2, 1})->AddComponent<Recorder>();
  GameObject* cap = Capsule("Capsule", {0, 0.6f}, {3, 0.5f}, CapsuleDirection2D::Horizontal);
  Body(cap);
  auto* capRec = cap->AddComponent<Recorder>();
  h.Step(60);
  EXPECT_EQ(left->Count("enter"), 1);
  EXPECT_EQ(right->Count("enter"), 1);
  ASSERT_EQ(capRec->Count("enter"), 2);
  EXPECT_NE(capRec->log[0].other, capRec->log[1].other);
}

// A touching capsule that goes or is rebuilt: the wall hears one exit for the
// pair, and a rebuilt capsule one new enter.
TEST(PhysicsColliderPairs, OneExitWhenATouchingCapsuleGoes) {
  struct Case {
    const char* how;
    void (*apply)(GameObject*);
    int enters;  // on the wall, in all
  };
  for (const Case& c :
       {Case{"destroy", [](GameObject* g) { Destroy(g); }, 1},
        Case{"deactivate", [](GameObject* g) { g->SetActive(false); }, 1},
        Case{"disable collider", [](GameObject* g) { g->GetComponent<CapsuleCollider2D>()->SetEnabled(false); }, 1},
        Case{"resize", [](GameObject* g) { g->GetComponent<CapsuleCollider2D>()->SetSize({2.2f, 0.5f}); }, 2}}) {
    eng::testing::Harness h(kStep);
    auto* wall = kWalls[1].build()->AddComponent<Recorder>();
    GameObject* cap = Capsule("Capsule", {0, 0.6f}, {2, 0.5f}, CapsuleDirection2D::Horizontal);
    Body(cap);
    h.Step(60);
    ASSERT_EQ(wall->Count("enter"), 1) << c.how;
    c.apply(cap);
    h.Step(5);
    EXPECT_EQ(wall->Count("exit"), 1) << c.how;
    EXPECT_EQ(wall->Count("enter"), c.enters) << c.how;
  }
}

}  // namespace
