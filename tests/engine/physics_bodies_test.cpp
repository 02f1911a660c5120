// Bodies, transforms, joints and layers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"
#include "tests/engine/physics_testing.h"

namespace {

using namespace eng;
using physics_testing::Ball;
using physics_testing::Body;
using physics_testing::Recorder;
using physics_testing::StaticBox;

constexpr float kStep = 0.02f;

// Held parts are kinematic until released: they ignore gravity, keep the
// velocity they have through the switch, and keep their mass.
TEST(PhysicsBodies, KinematicSwitchesToDynamic) {
  eng::testing::Harness h(kStep);
  GameObject* part = Ball("Part", {0, 5}, 0.25f, {0, 0}, 1);
  auto* rb = part->GetComponent<Rigidbody2D>();
  rb->SetMass(3);
  rb->SetIsKinematic(true);
  rb->SetVelocity({2, 0});
  h.Step(10);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(part->transform()->position().y, 5);
  EXPECT_NEAR(part->transform()->position().x, 0.4f, 1e-5);
  rb->AddForce({0, 1000}, ForceMode2D::Impulse);  // ignored while kinematic
  EXPECT_EQ(rb->velocity(), Vector2(2, 0));

  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(rb->velocity(), Vector2(2, 0));
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  h.Step(10);
  EXPECT_LT(part->transform()->position().y, 4.9f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 10 * kStep, 1e-3);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5);
}

// Force mode acts over one step and is gone after it; impulse mode changes
// the velocity at once. Both scale with 1/mass and do nothing to kinematic
// bodies. Forces given before a body is simulated wait for it.
TEST(PhysicsBodies, ForceAndImpulse) {
  struct Case {
    ForceMode2D mode;
    RigidbodyType2D type;
    bool beforeAwake;
    float now, afterOne, afterTwo;  // x velocity
  };
  const float m = 2, f = 10;
  for (const Case& c : {Case{ForceMode2D::Force, RigidbodyType2D::Dynamic, false, 0, f / m * kStep, f / m * kStep},
                        Case{ForceMode2D::Impulse, RigidbodyType2D::Dynamic, false, f / m, f / m, f / m},
                        Case{ForceMode2D::Force, RigidbodyType2D::Kinematic, false, 0, 0, 0},
                        Case{ForceMode2D::Impulse, RigidbodyType2D::Kinematic, false, 0, 0, 0},
                        Case{ForceMode2D::Force, RigidbodyType2D::Dynamic, true, 0, f / m * kStep, f / m * kStep},
                        Case{ForceMode2D::Impulse, RigidbodyType2D::Dynamic, true, 0, f / m, f / m}}) {
    eng::testing::Harness h(kStep);
    Rigidbody2D* rb;
    if (c.beforeAwake) {
      Staging staging;  // as inside a template builder: not simulated yet
      GameObject* go = GameObject::Create("B");
      go->AddComponent<CircleCollider2D>(0.5f);
      rb = Body(go, c.type, 0);
      rb->SetMass(m);
      rb->AddForce({f, 0}, c.mode);
    } else {
      GameObject* go = Ball("B", {0, 0}, 0.5f, {0, 0});
      rb = go->GetComponent<Rigidbody2D>();
      rb->SetBodyType(c.type);
      rb->SetMass(m);
      rb->AddForce({f, 0}, c.mode);
    }
    if (!c.beforeAwake) {
      EXPECT_FLOAT_EQ(rb->velocity().x, c.now);
    }
    h.Step();
    EXPECT_FLOAT_EQ(rb->velocity().x, c.afterOne) << static_cast<int>(c.mode) << static_cast<int>(c.type);
    h.Step();
    EXPECT_FLOAT_EQ(rb->velocity().x, c.afterTwo);
  }
}

// The transform follows a simulated body; a transform moved by hand moves its
// body (static colliders, kinematic movers, a ragdoll's root); a body under a
// simulated parent keeps its own simulated pose.
TEST(PhysicsBodies, TransformsAndBodiesStayInStep) {
  eng::testing::Harness h(kStep);
  GameObject* shelf = StaticBox("Shelf", {0, 0}, {2, 0.2f});
  GameObject* crate = StaticBox("Crate", {0, 0.6f}, {1, 1});
  auto* crateBody = Body(crate);
  h.Step(30);
  float rest = crate->transform()->position().y;
  EXPECT_NEAR(rest, 0.6f, 0.02f);
  // A trap door: the shelf is moved away by hand and the crate drops.
  shelf->transform()->SetPosition({5, 0});
  h.Step(20);
  EXPECT_LT(crate->transform()->position().y, rest - 0.5f);
  EXPECT_EQ(Vector2(crate->transform()->position()), crateBody->position());
  RaycastHit2D hit = Physics2D::Raycast({5, 3}, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), shelf);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-4);

  // A dynamic body placed by hand is teleported, keeping its velocity.
  crateBody->SetVelocity({1, 0});
  crate->transform()->SetPosition({-10, 10});
  h.Step();
  EXPECT_NEAR(crateBody->position().x, -10 + kStep, 1e-4);
  EXPECT_NEAR(crateBody->velocity().x, 1, 1e-4);

  // A ragdoll: a root without a body and parts with bodies of their own.
  GameObject* root = GameObject::Create("Ragdoll");
  GameObject* torso = GameObject::Create("Torso", root->transform());
  torso->AddComponent<BoxCollider2D>(Vector2{0.4f, 0.8f});
  Body(torso, RigidbodyType2D::Kinematic);
  GameObject* head = GameObject::Create("Head", torso->transform());
  head->transform()->SetLocalPosition({0, 0.7f, 0});
  head->AddComponent<CircleCollider2D>(0.2f);
  auto* headBody = Body(head, RigidbodyType2D::Dynamic, 0);
  headBody->SetAngularDrag(0);
  headBody->SetAngularVelocity(90);
  root->transform()->SetPosition({3, 4});
  h.Step();
  EXPECT_NEAR(torso->GetComponent<Rigidbody2D>()->position().x, 3, 1e-5);
  EXPECT_NEAR(headBody->position().y, 4.7f, 1e-5);
  // The head spins in place; the written-back transform is its own pose,
  // even though its parent's transform is written in the same step.
  torso->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  headBody->SetVelocity({0, 1});
  h.Step(10);
  EXPECT_NEAR(torso->transform()->position().x, 3 + 10 * kStep, 1e-4);
  EXPECT_NEAR(head->transform()->position().x, 3, 1e-4);
  EXPECT_NEAR(head->transform()->position().y, 4.7f + 10 * kStep, 1e-4);
  EXPECT_NEAR(head->transform()->eulerAngles().z, 90 * 11 * kStep, 0.05);
}

// Kinematic movers: MovePosition pushes what is in the way and lands exactly;
// a body taken out of the simulation neither moves nor is seen.
TEST(PhysicsBodies, MovePositionAndSimulatedSwitch) {
  eng::testing::Harness h(kStep);
  StaticBox("Ground", {0, -0.5f}, {40, 1});
  GameObject* crate = StaticBox("Crate", {1.0f, 0.5f}, {1, 1});
  Body(crate);
  GameObject* pusher = StaticBox("Pusher", {-1, 0.5f}, {1, 1});
  auto* rb = Body(pusher, RigidbodyType2D::Kinematic);
  h.Step(5);
  for (int i = 1; i <= 50; ++i) {
    Vector2 target(-1 + 0.05f * static_cast<float>(i), 0.5f);
    rb->MovePosition(target);
    h.Step();
    EXPECT_EQ(rb->position(), target);
    EXPECT_EQ(Vector2(pusher->transform()->position()), target);
  }
  EXPECT_EQ(rb->velocity(), Vector2(0, 0));
  // Pushed ahead of it: the crate's near face is at the pusher's far face.
  EXPECT_NEAR(crate->transform()->position().x, 2.5f, 0.05f);

  GameObject* ball = Ball("Ball", {10, 5}, 0.5f, {0, 0}, 1);
  auto* ballBody = ball->GetComponent<Rigidbody2D>();
  ballBody->SetSimulated(false);
  h.Step(10);
  EXPECT_EQ(ball->transform()->position().y, 5);
  EXPECT_FALSE(Physics2D::OverlapPoint({10, 5}));
  ballBody->SetSimulated(true);
  EXPECT_TRUE(Physics2D::OverlapPoint({10, 5}));
  h.Step(10);
  EXPECT_LT(ball->transform()->position().y, 4.9f);
}

// A copy of a jointed template gets bodies and joints of its own, joined to
// its own parts, and lives on when the original goes.
TEST(PhysicsBodies, ClonesGetBodiesAndJointsOfTheirOwn) {
  eng::testing::Harness h(kStep);
  GameObject* arm = GameObject::Create("Arm");
  GameObject* shoulder = GameObject::Create("Shoulder", arm->transform());
  shoulder->AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});
  Body(shoulder, RigidbodyType2D::Static);
  GameObject* forearm = GameObject::Create("Forearm", arm->transform());
  forearm->transform()->SetLocalPosition({0.5f, 0, 0});
  forearm->AddComponent<BoxCollider2D>(Vector2{1, 0.1f});
  Body(forearm);
  auto* hinge = forearm->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(shoulder->GetComponent<Rigidbody2D>());
  hinge->SetAnchor({-0.5f, 0});

  GameObject* copy = Instantiate(Prefab(arm), Vector3(5, 0, 0), Quaternion::identity());
  Transform* copyForearm = copy->transform()->Find("Forearm");
  ASSERT_NE(copyForearm, nullptr);
  auto* copyHinge = copyForearm->GetComponent<HingeJoint2D>();
  EXPECT_EQ(copyHinge->connectedBody(), copy->transform()->Find("Shoulder")->GetComponent<Rigidbody2D>());
  h.Step(25);
  // Both swing down about their own shoulder, the same way.
  Vector3 a = forearm->transform()->position();
  Vector3 b = copyForearm->position();
  EXPECT_NEAR(Vector3::Distance(a, {0, 0, 0}), 0.5f, 0.02f);
  EXPECT_NEAR(Vector3::Distance(b, {5, 0, 0}), 0.5f, 0.02f);
  EXPECT_NEAR(b.x - a.x, 5, 1e-3);
  EXPECT_NEAR(b.y, a.y, 1e-3);
  EXPECT_LT(b.y, -0.2f);
  DestroyImmediate(arm);
  h.Step(25);
  EXPECT_NEAR(Vector3::Distance(copyForearm->position(), {5, 0, 0}), 0.5f, 0.02f);
}

// Colliders on children belong to the body above them.
TEST(PhysicsBodies, ChildCollidersAreCompoundShapes) {
  eng::testing::Harness h(kStep);
  StaticBox("Ground", {0, -0.5f}, {20, 1});
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->SetPosition({0, 3});
  auto* rb = Body(cart);
  rb->SetFreezeRotation(true);
  GameObject* wheel = GameObject::Create("Wheel", cart->transform());
  wheel->transform()->SetLocalPosition({0, -1, 0});
  auto* wheelCollider = wheel->AddComponent<CircleCollider2D>(0.5f);
  auto* rec = cart->AddComponent<Recorder>();
  h.Step(1);
  EXPECT_EQ(wheelCollider->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  EXPECT_FLOAT_EQ(rb->mass(), 1);  // set directly by default
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 3.14159265f * 0.25f, 1e-4);
  h.Step(100);
  // It rests on the wheel, one unit below its own origin.
  EXPECT_NEAR(cart->transform()->position().y, 1.5f, 0.02f);
  EXPECT_EQ(rec->Count("enter"), 1);
  EXPECT_EQ(rec->First("enter")->other, "Ground");
  // A body added later takes over its child's collider.
  auto* wheelBody = Body(wheel, RigidbodyType2D::Dynamic, 0);
  h.Step(1);
  EXPECT_EQ(wheelCollider->attachedRigidbody(), wheelBody);
  EXPECT_EQ(rb->attachedColliderCount(), 0);
}

// A limb hinged at one end, held out level, pulled down by gravity: with
// limits it stops at the limit; limits switched off let it swing down; on
// again, they hold again.
TEST(PhysicsBodies, HingeLimitsSwitchAtRunTime) {
  eng::testing::Harness h(kStep);
  GameObject* limb = StaticBox("Limb", {0.5f, 0}, {1, 0.2f});
  auto* rb = Body(limb);
  auto* hinge = limb->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-0.5f, 0});  // the pivot at the world origin
  hinge->SetUseLimits(true);
  hinge->SetLimits({-20, 20});
  float lowest = 0;
  for (int i = 0; i < 100; ++i) {
    h.Step();
    lowest = std::min(lowest, hinge->jointAngle());
  }
  EXPECT_GT(lowest, -21.0f);
  EXPECT_NEAR(hinge->jointAngle(), -20, 1.0);
  EXPECT_NEAR(Vector2::Distance(rb->position(), {0, 0}), 0.5f, 0.01);

  hinge->SetUseLimits(false);
  EXPECT_FALSE(hinge->useLimits());
  for (int i = 0; i < 100; ++i) {
    h.Step();
    lowest = std::min(lowest, hinge->jointAngle());
  }
  EXPECT_LT(lowest, -80.0f);  // swung past the bottom
  EXPECT_NEAR(Vector2::Distance(rb->position(), {0, 0}), 0.5f, 0.02);

  // Back on while hanging below the pivot: brought back within the limits.
  hinge->SetLimits({-100, -60});
  hinge->SetUseLimits(true);
  h.Step(200);
  EXPECT_GE(hinge->jointAngle(), -101.0f);
  EXPECT_LE(hinge->jointAngle(), -59.0f);
}

// A rope of segments connected at run time, each to the one before.
TEST(PhysicsBodies, HingeConnectedAtRunTimeKeepsBodiesWhereTheyAre) {
  eng::testing::Harness h(kStep);
  GameObject* rope = GameObject::Create("Rope");
  std::vector<Rigidbody2D*> segs;
  for (int i = 0; i < 5; ++i) {
    GameObject* s = GameObject::Create("Seg", rope->transform());
    s->transform()->SetPosition({0.5f * static_cast<float>(i), 0});
    s->AddComponent<BoxCollider2D>(Vector2{0.45f, 0.1f});
    segs.push_back(Body(s, i == 0 ? RigidbodyType2D::Static : RigidbodyType2D::Dynamic));
    if (i > 0) {
      auto* j = s->AddComponent<HingeJoint2D>();
      j->SetAnchor({-0.25f, 0});
      j->SetConnectedBody(segs[static_cast<size_t>(i) - 1]);
    }
  }
  h.Step(200);
  // It hangs from the first segment; every segment's left end is still
  // pinned to the right end of the one before.
  for (size_t i = 1; i < segs.size(); ++i) {
    Vector3 left = segs[i]->transform()->TransformPoint({-0.25f, 0, 0});
    Vector3 right = segs[i - 1]->transform()->TransformPoint({0.25f, 0, 0});
    EXPECT_LT(Vector3::Distance(left, right), 0.02f) << i;
  }
  EXPECT_LT(segs.back()->position().y, -1.0f);
}

// The layer matrix as the game uses it.
TEST(PhysicsLayers, MatrixKeepsBulletsOffBodiesButOverlapsThem) {
  using namespace PhysicsLayers;
  struct Pair {
    int a, b;
    bool meet;
  };
  eng::testing::Harness h(kStep);
  for (const Pair& p : {Pair{BulletSolid, Level, true}, Pair{BulletSolid, Default, true}, Pair{BulletSolid, Ragdoll, false},
                        Pair{BulletSolid, BulletSolid, false}, Pair{BulletSolid, BulletTrigger, false},
                        Pair{BulletSolid, Player, false}, Pair{BulletTrigger, Ragdoll, true},
                        Pair{BulletTrigger, Level, false}, Pair{BulletTrigger, Pickup, true},
                        Pair{Ragdoll, Level, true}, Pair{Ragdoll, Ragdoll, true}, Pair{Pickup, Ragdoll, false},
                        Pair{Player, Ragdoll, true}, Pair{FireArea, Default, false}, Pair{FireArea, FireArea, false},
                        Pair{Default, Default, true}}) {
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(p.a, p.b), !p.meet) << p.a << " " << p.b;
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(p.b, p.a), !p.meet);
  }
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), Ragdoll);
  EXPECT_EQ(LayerMask::GetMask({"Level", "Ragdoll", "nope"}), (1 << Level) | (1 << Ragdoll));
  EXPECT_EQ(LayerMask::LayerToName(Layers::IgnoreRaycast), "Ignore Raycast");

  // A bullet: solid collider on the body, trigger on a child.
  GameObject* bullet = GameObject::Create("Bullet");
  bullet->SetLayer(BulletSolid);
  bullet->transform()->SetPosition({-3, 0});
  bullet->AddComponent<CircleCollider2D>(0.1f);
  auto* rb = Body(bullet, RigidbodyType2D::Dynamic, 0);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  auto* bulletRec = bullet->AddComponent<Recorder>();
  GameObject* sensor = GameObject::Create("Sensor", bullet->transform());
  sensor->SetLayer(BulletTrigger);
  sensor->AddComponent<CircleCollider2D>(0.15f)->SetIsTrigger(true);
  // A ragdoll limb in the way, then a wall.
  GameObject* limb = StaticBox("Limb", {0, 0}, {0.3f, 1}, Ragdoll);
  Body(limb, RigidbodyType2D::Dynamic, 0);
  auto* limbRec = limb->AddComponent<Recorder>();
  StaticBox("Wall", {3, 0}, {0.3f, 4}, Level);
  rb->SetVelocity({10, 0});
  h.Step(15);  // 3 units: through the limb, not yet at the wall
  EXPECT_EQ(limbRec->Count("enter"), 0);
  EXPECT_EQ(limbRec->Count("trigger-enter"), 1);
  EXPECT_EQ(limbRec->log.at(0).other, "Sensor");
  EXPECT_EQ(bulletRec->Count("trigger-enter"), 1);  // heard on the body's object too
  EXPECT_FLOAT_EQ(rb->velocity().x, 10);            // not slowed by the limb
  EXPECT_EQ(limb->GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));
  h.Step(15);
  ASSERT_EQ(bulletRec->Count("enter"), 1);
  EXPECT_EQ(bulletRec->First("enter")->other, "Wall");

  // Changing the matrix at run time acts on contacts already there.
  GameObject* box = StaticBox("Box", {10, 0.55f}, {1, 1}, Default);
  Body(box);
  StaticBox("Floor", {10, -0.5f}, {4, 1}, Level);
  h.Step(20);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  Physics2D::IgnoreLayerCollision(Default, Level, true);
  h.Step(40);
  EXPECT_LT(box->transform()->position().y, -0.5f);
  // An object moved to another layer is filtered anew as well.
  Physics2D::ResetLayerCollisionMatrix();
  GameObject* ghost = StaticBox("Ghost", {20, 0.55f}, {1, 1}, Default);
  Body(ghost);
  StaticBox("Floor2", {20, -0.5f}, {4, 1}, Level);
  h.Step(20);
  EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.02f);
  ghost->SetLayer(BulletTrigger);
  h.Step(40);
  EXPECT_LT(ghost->transform()->position().y, -0.5f);
}

TEST(PhysicsLayers, TheGameNamesLayersAndSetsTheMatrixEveryWorldStartsWith) {
  LogCapture log;
  {
    eng::testing::Harness h(kStep);
    LayerMask::SetLayerName(20, "Spring");
    LayerMask::SetLayerName(32, "Nowhere");
    EXPECT_EQ(LayerMask::NameToLayer("Spring"), 20);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    Physics2D::SetDefaultLayerCollisions({{20, 21}, {40, 1}});
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(21, 20)) << "the world running now takes it at once";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(PhysicsLayers::BulletSolid, PhysicsLayers::Ragdoll))
        << "the old starting matrix is gone";
    Physics2D::IgnoreLayerCollision(20, 21, false);
    Physics2D::ResetLayerCollisionMatrix();
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(20, 21));
  }
  {
    eng::testing::Harness h(kStep);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(20, 21)) << "a new world starts from it too";
  }
  EXPECT_EQ(log.Count("Layer numbers must be between 0 and 31"), 2);
  LayerMask::SetLayerName(20, "");
  PhysicsLayers::Install();
}

TEST(PhysicsLayers, IgnoreCollisionBetweenTwoColliders) {
  eng::testing::Harness h(kStep);
  GameObject* floor = StaticBox("Floor", {0, -0.5f}, {4, 1});
  GameObject* box = StaticBox("Box", {0, 0.55f}, {1, 1});
  Body(box);
  h.Step(10);
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), floor->GetComponent<Collider2D>());
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()));
  h.Step(30);
  EXPECT_LT(box->transform()->position().y, -0.5f);
}

}  // namespace

namespace {

// A body gone non-finite is stopped where it last was and reported once
// before the next Update; a step over the time budget is reported too.
TEST(PhysicsFaults, NonFiniteBodyAndSlowStepReachTheHandler) {
  eng::testing::Harness h(kStep);
  std::vector<std::pair<Physics2D::Fault, std::string>> heard;
  Physics2D::SetFaultHandler([&](Physics2D::Fault kind, const std::string& why) { heard.emplace_back(kind, why); });
  GameObject* ball = Ball("Runaway", {1, 2}, 0.25f, {0, 0}, 1);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  h.Step(3);
  Vector3 before = ball->transform()->position();
  rb->SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0});
  h.Step(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, Physics2D::Fault::NonFinite);
  EXPECT_NE(heard[0].second.find("'Runaway' reached a non-finite position or velocity"), std::string::npos);
  EXPECT_EQ(ball->transform()->position(), before);
  EXPECT_TRUE(std::isfinite(rb->velocity().x));
  h.Step(5);
  EXPECT_EQ(heard.size(), 1u) << "the stopped body falls on as before";
  EXPECT_LT(ball->transform()->position().y, before.y);

  Physics2D::SetStepBudgetSeconds(0);
  h.Step(1);
  Physics2D::SetStepBudgetSeconds(1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].first, Physics2D::Fault::SlowStep);
  EXPECT_NE(heard[1].second.find("over the budget of 0 s"), std::string::npos) << heard[1].second;
  Physics2D::SetFaultHandler(nullptr);
}

}  // namespace

namespace {

// A sleeping body notices when the floor under it is destroyed, whether the
// floor is a shape of the world or has a body of its own.
TEST(PhysicsBodies, RemovingTheGroundWakesWhatSleepsOnIt) {
  for (bool groundHasBody : {false, true}) {
    eng::testing::Harness h(kStep);
    GameObject* ground = StaticBox("Ground", {0, 0}, {4, 0.5f});
    if (groundHasBody) ground->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    GameObject* box = Ball("Box", {0, 0.6f}, 0.3f, {0, 0}, 1);
    h.Advance(3);
    auto* rb = box->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb->IsSleeping()) << "at rest";
    float restY = box->transform()->position().y;
    Destroy(ground);
    h.Advance(0.5f);
    EXPECT_LT(box->transform()->position().y, restY - 0.5f) << (groundHasBody ? "own body" : "world shape");
  }
}

}  // namespace
