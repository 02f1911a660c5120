// Contacts: what both sides hear, when, and handlers that change the world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/prefab.h"
#include "engine/testing/harness.h"
#include "tests/engine/physics_testing.h"

namespace {

using namespace eng;
using physics_testing::Ball;
using physics_testing::Body;
using physics_testing::Recorder;
using physics_testing::StaticBox;

constexpr float kStep = 0.02f;  // one frame = one fixed step in these tests

struct DropCase {
  const char* name;
  bool box;       // falling shape: box, else circle
  float speed;    // downward speed when it meets the ground
  bool gravity;   // false: constant speed (gravity scale 0)
};

class DropTest : public ::testing::TestWithParam<DropCase> {};

// A body meets the ground: both sides hear one enter, with normals pointing
// away from the other side and the speed it had before the solver stopped it.
TEST_P(DropTest, BothSidesHearNormalAndPreSolverVelocity) {
  const DropCase& c = GetParam();
  eng::testing::Harness h(kStep);
  GameObject* ground = StaticBox("Ground", {0, -0.5f}, {20, 1});
  auto* groundRec = ground->AddComponent<Recorder>();
  GameObject* faller = GameObject::Create("Faller");
  faller->transform()->SetPosition({0, 1.5f});
  if (c.box) faller->AddComponent<BoxCollider2D>(Vector2{1, 1});
  else faller->AddComponent<CircleCollider2D>(0.5f);
  auto* rb = Body(faller, RigidbodyType2D::Dynamic, c.gravity ? 1.0f : 0.0f);
  rb->SetVelocity({0, -c.speed});
  auto* rec = faller->AddComponent<Recorder>();
  float lastSpeed = 0;
  for (int i = 0; i < 400 && rec->log.empty(); ++i) {
    lastSpeed = -rb->velocity().y;
    h.Step();
  }
  ASSERT_EQ(rec->Count("enter"), 1);
  ASSERT_EQ(groundRec->Count("enter"), 1);
  const auto& mine = *rec->First("enter");
  const auto& theirs = *groundRec->First("enter");
  EXPECT_EQ(mine.other, "Ground");
  EXPECT_EQ(theirs.other, "Faller");
  // The speed it arrived with, not what the solver left (about zero). Under
  // gravity that is the speed of the step before plus at most one step of
  // gravity, depending on when in the step the shapes met.
  EXPECT_FLOAT_EQ(mine.relativeVelocity.x, 0);
  EXPECT_EQ(theirs.relativeVelocity.y, -mine.relativeVelocity.y);
  if (!c.gravity) {
    EXPECT_EQ(mine.relativeVelocity.y, -c.speed);
  } else {
    EXPECT_GT(lastSpeed, c.speed);
    EXPECT_GE(-mine.relativeVelocity.y, lastSpeed);
    EXPECT_LE(-mine.relativeVelocity.y, lastSpeed + 9.81f * kStep + 1e-4f);
  }
  ASSERT_GE(mine.contacts.size(), 1u);
  ASSERT_EQ(theirs.contacts.size(), mine.contacts.size());
  for (size_t i = 0; i < mine.contacts.size(); ++i) {
    EXPECT_NEAR(mine.contacts[i].normal.x, 0, 1e-5);
    EXPECT_NEAR(mine.contacts[i].normal.y, 1, 1e-5);
    EXPECT_NEAR(theirs.contacts[i].normal.y, -1, 1e-5);
    EXPECT_NEAR(mine.contacts[i].point.y, 0, 0.05);
  }
  // It then rests: no second enter while it lies there.
  h.Step(50);
  EXPECT_EQ(rec->Count("enter"), 1);
  EXPECT_EQ(rec->Count("exit"), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DropTest,
                         ::testing::Values(DropCase{"CircleSlow", false, 1, false}, DropCase{"CircleFast", false, 12, false},
                                           DropCase{"BoxMid", true, 6, false}, DropCase{"BoxFalling", true, 2, true},
                                           DropCase{"CircleFalling", false, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Game code hurts on "relative speed > threshold": a body arriving at exactly
// the threshold must measure exactly that, whoever moves.
TEST(PhysicsContacts, RelativeVelocityIsExactAtTheThreshold) {
  struct Case {
    float mine, theirs;  // x speeds; mine moves right towards theirs
    bool theirsDynamic;
    float expected;
  };
  for (const Case& c : {Case{1, 0, false, 1}, Case{0.5f, -0.5f, true, 1}, Case{2, -1, true, 3}, Case{1, 0, true, 1}}) {
    eng::testing::Harness h(kStep);
    GameObject* a = Ball("A", {0, 0}, 0.25f, {c.mine, 0});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 0});
    b->AddComponent<BoxCollider2D>(Vector2{0.5f, 2});
    if (c.theirsDynamic) Body(b, RigidbodyType2D::Dynamic, 0)->SetVelocity({c.theirs, 0});
    auto* rec = a->AddComponent<Recorder>();
    auto* recB = b->AddComponent<Recorder>();
    for (int i = 0; i < 200 && rec->log.empty(); ++i) h.Step();
    ASSERT_EQ(rec->Count("enter"), 1) << c.mine << " " << c.theirs;
    EXPECT_EQ(rec->First("enter")->relativeVelocity.magnitude(), c.expected);
    EXPECT_EQ(recB->First("enter")->relativeVelocity.magnitude(), c.expected);
    EXPECT_FALSE(rec->First("enter")->relativeVelocity.magnitude() > c.expected);
  }
}

// A trigger reports one enter per overlap begin and one exit per end, to both
// sides, however many steps the overlap lasts; a collider on a child reports
// to the child and to the body's object.
TEST(PhysicsContacts, TriggerReportsOncePerOverlapToEverySide) {
  eng::testing::Harness h(kStep);
  GameObject* zone = StaticBox("Zone", {0, 0}, {1, 1});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* mover = GameObject::Create("Mover");
  mover->transform()->SetPosition({-2, 0});
  auto* rb = Body(mover, RigidbodyType2D::Dynamic, 0);
  auto* moverRec = mover->AddComponent<Recorder>();
  GameObject* part = GameObject::Create("Part", mover->transform());
  part->AddComponent<CircleCollider2D>(0.2f);
  auto* partRec = part->AddComponent<Recorder>();

  rb->SetVelocity({2, 0});  // 0.04 per step: many steps inside the zone
  h.Step(100);              // through to x = 2
  rb->SetVelocity({-2, 0});
  h.Step(100);  // and back
  for (Recorder* r : {zoneRec, moverRec, partRec}) {
    EXPECT_EQ(r->Count("trigger-enter"), 2) << r->gameObject()->name();
    EXPECT_EQ(r->Count("trigger-exit"), 2) << r->gameObject()->name();
    EXPECT_EQ(r->Count("enter"), 0);
    ASSERT_GE(r->log.size(), 2u);
    EXPECT_EQ(r->log[0].what, "trigger-enter");
    EXPECT_EQ(r->log[1].what, "trigger-exit");
  }
  EXPECT_EQ(zoneRec->log[0].other, "Part");
  EXPECT_EQ(partRec->log[0].other, "Zone");
  EXPECT_EQ(moverRec->log[0].other, "Zone");
  // The body kept its speed: triggers push nothing.
  EXPECT_FLOAT_EQ(rb->velocity().x, -2);
}

// A component that, on touching anything, destroys the other object at once,
// spawns new bodies right where the contact is (overlapping what is there),
// and destroys itself at the end of the frame.
class Wrecker : public Behaviour {
  ENG_COMPONENT(Wrecker)
 public:
  int spawned = 0;
  void OnCollisionEnter2D(const Collision2D& c) override { Wreck(c.gameObject()); }
  void OnTriggerEnter2D(Collider2D& other) override { Wreck(other.gameObject()); }

 private:
  void Wreck(GameObject* other) {
    if (!other || !other->IsAlive() || other->CompareTag("Keep")) return;
    Vector3 at = other->transform()->position();
    DestroyImmediate(other);
    for (int i = 0; i < 2; ++i) {
      GameObject* bit = GameObject::Create("Bit");
      bit->transform()->SetPosition(at + Vector3(0.1f * i, 0, 0));
      bit->AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f});
      Body(bit)->AddForce({0, 2}, ForceMode2D::Impulse);
      ++spawned;
    }
    // Queries inside the handler see the world as it is now.
    (void)Physics2D::OverlapCircleAll(Vector2(at), 1.0f);
    Destroy(gameObject());
  }
};

TEST(PhysicsContacts, HandlersDestroyAndSpawnInsideTheCallback) {
  eng::testing::Harness h(kStep);
  GameObject* ground = StaticBox("Ground", {0, -0.5f}, {40, 1});
  ground->SetTag("Keep");
  int wreckers = 0;
  std::vector<Wrecker*> all;
  // Pairs of wreckers falling onto each other, onto boxes and through triggers:
  // both sides of one contact try to destroy each other in the same dispatch.
  for (int i = 0; i < 6; ++i) {
    float x = -15.0f + 5.0f * static_cast<float>(i);
    GameObject* lower = Ball("Lower", {x, 0.5f}, 0.5f, {0, 0}, 1);
    GameObject* upper = Ball("Upper", {x, 2.0f}, 0.5f, {0, -8}, 1);
    if (i % 2) upper->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    all.push_back(lower->AddComponent<Wrecker>());
    all.push_back(upper->AddComponent<Wrecker>());
    wreckers += 2;
    // A jointed neighbour, so destroyed bodies take joints with them.
    GameObject* arm = Ball("Arm", {x + 0.8f, 0.5f}, 0.2f, {0, 0}, 1);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(lower->GetComponent<Rigidbody2D>());
    hinge->SetUseLimits(true);
    hinge->SetLimits({-20, 20});
  }
  std::vector<Ref<Wrecker>> refs(all.begin(), all.end());
  h.Step(150);
  int alive = 0, spawned = 0;
  for (auto& r : refs)
    if (r) ++alive;
  // Every wrecker touched something and is gone; the bits it left fell and
  // came to rest on the ground.
  EXPECT_EQ(alive, 0);
  auto bits = Physics2D::OverlapAreaAll({-20, -10}, {20, 10});
  for (Collider2D* c : bits) spawned += c->gameObject()->name() == "Bit";
  EXPECT_GT(spawned, 0);
  for (Collider2D* c : bits)
    if (c->gameObject()->name() == "Bit") {
      EXPECT_GT(c->transform()->position().y, 0.0f);
      EXPECT_LT(c->transform()->position().y, 1.5f);
      EXPECT_LT(c->attachedRigidbody()->velocity().magnitude(), 0.1f);
    }
}

// Exits are heard when the other side is switched off or destroyed.
TEST(PhysicsContacts, ExitWhenTheOtherSideGoes) {
  struct Case {
    const char* how;
    void (*apply)(GameObject*);
  };
  for (const Case& c : {Case{"destroy", [](GameObject* g) { Destroy(g); }},
                        Case{"deactivate", [](GameObject* g) { g->SetActive(false); }},
                        Case{"disable collider", [](GameObject* g) { g->GetComponent<BoxCollider2D>()->SetEnabled(false); }}}) {
    eng::testing::Harness h(kStep);
    GameObject* ground = StaticBox("Ground", {0, -0.5f}, {20, 1});
    GameObject* box = StaticBox("Box", {0, 0.5f}, {1, 1});
    Body(box);
    auto* rec = ground->AddComponent<Recorder>();
    h.Step(5);
    ASSERT_EQ(rec->Count("enter"), 1) << c.how;
    c.apply(box);
    h.Step(2);
    EXPECT_EQ(rec->Count("exit"), 1) << c.how;
  }
}

}  // namespace
