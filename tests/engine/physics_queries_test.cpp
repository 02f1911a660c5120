// Ray casts, point and circle overlaps, and the shapes they see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"
#include "tests/engine/physics_testing.h"

namespace {

using namespace eng;
using physics_testing::Ball;
using physics_testing::Body;
using physics_testing::StaticBox;

std::string Name(const Collider2D* c) { return c ? c->gameObject()->name() : "-"; }

std::string Names(const std::vector<Collider2D*>& cs) {
  std::string out;
  for (auto* c : cs) out += (out.empty() ? "" : ",") + Name(c);
  return out;
}

// A zero direction asks which collider contains the point: that is how the
// game tests whether the pointer is over the fireable area.
TEST(PhysicsQueries, RaycastWithZeroDirectionFindsTheColliderAtTheOrigin) {
  eng::testing::Harness h;
  GameObject* area = StaticBox("Area", {0, 0}, {10, 6}, PhysicsLayers::FireArea);
  area->GetComponent<Collider2D>()->SetIsTrigger(true);
  StaticBox("Crate", {2, 0}, {1, 1});
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform()->SetPosition({-3, 0});
  wheel->AddComponent<CircleCollider2D>(0.5f);
  Body(wheel, RigidbodyType2D::Dynamic, 0);
  StaticBox("Hidden", {4, 2}, {1, 1}, Layers::IgnoreRaycast);
  struct Case {
    Vector2 at;
    int mask;
    const char* expect;
  };
  const int fire = 1 << PhysicsLayers::FireArea;
  for (const Case& c : {Case{{0, 0}, Physics2D::DefaultRaycastLayers, "Area"},
                        Case{{2, 0}, Physics2D::DefaultRaycastLayers, "Area"},  // both; the older first
                        Case{{2, 0}, ~fire, "Crate"},
                        Case{{2.5f, 0.5f}, ~fire, "Crate"},  // on the corner counts as inside
                        Case{{2.51f, 0}, ~fire, "-"},
                        Case{{-3, 0.49f}, ~fire, "Wheel"},
                        Case{{-3, 0.51f}, ~fire, "-"},
                        Case{{4, 2}, Physics2D::DefaultRaycastLayers, "Area"},  // Hidden is skipped
                        Case{{4, 2}, Physics2D::AllLayers & ~fire, "Hidden"},
                        Case{{20, 0}, Physics2D::AllLayers, "-"}}) {
    RaycastHit2D hit = Physics2D::Raycast(c.at, Vector2::zero(), 0, c.mask);
    EXPECT_EQ(Name(hit.collider.get()), c.expect) << c.at.x << "," << c.at.y;
    EXPECT_EQ(static_cast<bool>(hit), std::string(c.expect) != "-");
    if (hit) {
      EXPECT_EQ(hit.point, c.at);
      EXPECT_EQ(hit.distance, 0);
    }
    EXPECT_EQ(Name(Physics2D::OverlapPoint(c.at, c.mask)), c.expect);
  }
  // Triggers can be left out of queries.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::zero()));
  // A camera ray straight into the screen asks the same.
  Physics2D::SetQueriesHitTriggers(true);
  RaycastHit2D viaCamera = Physics2D::GetRayIntersection(Ray({-3, 0.2f, -10}, {0, 0, 1}), 100, ~fire);
  EXPECT_EQ(Name(viaCamera.collider.get()), "Wheel");
  EXPECT_NEAR(viaCamera.distance, 10, 1e-5);
  EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({-3, 0.2f, -10}, {0, 0, 1}), 5, ~fire));
}

// A ray along a direction reports the first collider in its way, with the
// point, the surface normal, the distance and the fraction of its length.
TEST(PhysicsQueries, RaycastFindsTheFirstColliderInTheWay) {
  eng::testing::Harness h;
  StaticBox("Wall", {5, 0}, {1, 10}, PhysicsLayers::Level);
  StaticBox("Enemy", {3, 0}, {0.5f, 2}, PhysicsLayers::Ragdoll);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 5});
  ball->AddComponent<CircleCollider2D>(1.0f);
  const int level = 1 << PhysicsLayers::Level;
  struct Case {
    Vector2 from, dir;
    float distance;
    int mask;
    const char* expect;
    Vector2 point, normal;
  };
  for (const Case& c : {Case{{0, 0}, {1, 0}, 50, Physics2D::DefaultRaycastLayers, "Enemy", {2.75f, 0}, {-1, 0}},
                        Case{{0, 0}, {1, 0}, 50, level, "Wall", {4.5f, 0}, {-1, 0}},
                        Case{{0, 0}, {2, 0}, 50, level, "Wall", {4.5f, 0}, {-1, 0}},  // length of direction ignored
                        Case{{0, 0}, {1, 0}, 4, level, "-", {}, {}},                   // too short
                        Case{{10, 0}, {-1, 0}, 50, Physics2D::DefaultRaycastLayers, "Wall", {5.5f, 0}, {1, 0}},
                        Case{{0, 0}, {0, 1}, 50, Physics2D::DefaultRaycastLayers, "Ball", {0, 4}, {0, -1}},
                        Case{{0, 0}, {0, -1}, Physics2D::Infinity, Physics2D::DefaultRaycastLayers, "-", {}, {}}}) {
    RaycastHit2D hit = Physics2D::Raycast(c.from, c.dir, c.distance, c.mask);
    ASSERT_EQ(Name(hit.collider.get()), c.expect) << c.dir.x << "," << c.dir.y << " mask " << c.mask;
    if (!hit) continue;
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-4);
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    EXPECT_NEAR(hit.distance, Vector2::Distance(c.from, c.point), 1e-4);
    EXPECT_NEAR(hit.fraction, hit.distance / c.distance, 1e-5);
  }
  // Everything along the ray, nearest first.
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 50);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(Name(all[0].collider.get()), "Enemy");
  EXPECT_EQ(Name(all[1].collider.get()), "Wall");
  // A ray that starts inside a collider hits it where it starts.
  EXPECT_EQ(Name(Physics2D::Raycast({3, 0}, {1, 0}).collider.get()), "Enemy");
  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_EQ(Name(Physics2D::Raycast({3, 0}, {1, 0}).collider.get()), "Wall");
}

// The explosion reach: everything whose shape reaches into the circle, a
// shape just touching its edge included, in the order things were made.
TEST(PhysicsQueries, OverlapCircleAtTheEdgeOfTheRadius) {
  eng::testing::Harness h;
  const float r = 5;
  // Made in this order; placed so that distance order differs.
  StaticBox("FarBox", {r + 0.5f, 0}, {1, 1});          // left face exactly on the edge
  StaticBox("OutBox", {-(r + 0.501f), 0}, {1, 1});     // a hair outside
  Ball("EdgeBall", {0, r + 0.25f}, 0.25f, {0, 0});      // touches the edge from outside
  Ball("OutBall", {0, -(r + 0.26f)}, 0.25f, {0, 0});    // just misses
  StaticBox("Near", {1, 1}, {0.5f, 0.5f});
  GameObject* big = StaticBox("Around", {0, 0}, {30, 30});  // the centre lies inside it
  big->SetLayer(PhysicsLayers::Level);
  big->GetComponent<Collider2D>()->SetIsTrigger(true);  // pushes nothing out
  Ball("Corner", {r * 0.7071f + 0.1f, r * 0.7071f + 0.1f}, 0.05f, {0, 0});  // outside along the diagonal

  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, r)), "FarBox,EdgeBall,Near,Around");
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, r, ~(1 << PhysicsLayers::Level))), "FarBox,EdgeBall,Near");
  EXPECT_EQ(Name(Physics2D::OverlapCircle({0, 0}, r, ~(1 << PhysicsLayers::Level))), "FarBox");
  // The same scene gives the same list, call after call and frame after frame.
  auto first = Names(Physics2D::OverlapCircleAll({0, 0}, r));
  h.Step(10);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, r)), first);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0)), "Around");
}

// Small circles ask Box2D's tree and wide ones walk every collider's boxes:
// the two must see the same world, including things moved by hand since the
// last step, turned off, or made this frame. Across the switch between them
// a slightly larger circle finds everything a slightly smaller one did.
TEST(PhysicsQueries, NarrowAndWideCirclesSeeTheSameWorld) {
  eng::testing::Harness h;
  std::vector<GameObject*> made;
  for (int i = 0; i < 36; ++i) {
    Vector2 at{static_cast<float>(i % 6) * 0.9f - 2.5f, static_cast<float>(i / 6) * 0.8f - 2};
    std::string name = "Thing" + std::to_string(i);
    made.push_back(i % 2 ? Ball(name, at, 0.1f + 0.03f * static_cast<float>(i % 5), {0, 0})
                         : StaticBox(name, at, {0.2f + 0.05f * static_cast<float>(i % 4), 0.3f}));
  }
  h.Step();
  for (int i = 0; i < 36; i += 5) made[i]->transform()->SetPosition({0.37f * static_cast<float>(i) - 6, 3.5f, 0});
  made[7]->SetActive(false);
  made[8]->GetComponent<Collider2D>()->SetEnabled(false);
  StaticBox("MadeThisFrame", {0.2f, 0.1f}, {0.4f, 0.4f});
  uint32_t seed = 12345;
  auto next = [&seed] { return static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f; };
  for (int probe = 0; probe < 300; ++probe) {
    Vector2 c{next() * 14 - 7, next() * 7 - 3};
    auto narrow = Physics2D::OverlapCircleAll(c, 0.999f);  // a box of 3.99 square units
    auto wide = Physics2D::OverlapCircleAll(c, 1.0f);      // 4: the wide walk
    for (Collider2D* found : narrow)
      EXPECT_NE(std::find(wide.begin(), wide.end(), found), wide.end())
          << Name(found) << " at " << c.x << "," << c.y << ": narrow " << Names(narrow) << ", wide " << Names(wide);
    for (Collider2D* found : wide) {
      EXPECT_NE(Name(found), "Thing7");
      EXPECT_NE(Name(found), "Thing8");
    }
  }
  // Nothing turned off is found, and what was moved is found where it went.
  for (float r : {0.2f, 1.1f}) EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.37f * 10 - 6, 3.5f}, r)), "Thing10") << r;
}

// A ray or point query for a layer with few colliders looks at each of them
// instead of walking Box2D's tree; both must find the same, in the same
// order, whatever was moved, turned off, made or moved to another layer
// since the last step.
TEST(PhysicsQueries, FewAndManyLayerQueriesSeeTheSameWorld) {
  eng::testing::Harness h;
  const int level = 1 << PhysicsLayers::Level;
  const int both = level | Physics2D::DefaultRaycastLayers;
  std::vector<GameObject*> walls;
  for (int i = 0; i < 8; ++i) {
    Vector2 at{static_cast<float>(i) * 1.7f - 6, static_cast<float>(i % 3) * 1.5f - 2};
    walls.push_back(StaticBox("Wall" + std::to_string(i), at, {0.8f, 0.3f + 0.2f * static_cast<float>(i % 2)},
                              PhysicsLayers::Level));
  }
  std::vector<GameObject*> balls;
  for (int i = 0; i < 40; ++i)  // the crowd: enough on their layer for the tree
    balls.push_back(Ball("Ball" + std::to_string(i), {static_cast<float>(i % 8) * 1.5f - 6, static_cast<float>(i / 8) - 2.5f}, 0.3f,
                         {0, 0}));
  h.Step();
  walls[1]->transform()->SetPosition({0.3f, 0.4f, 0});
  walls[2]->SetActive(false);
  walls[3]->GetComponent<Collider2D>()->SetEnabled(false);
  walls[4]->SetLayer(Layers::Default);
  balls[5]->SetLayer(PhysicsLayers::Level);
  StaticBox("MadeThisFrame", {-1, 1}, {0.5f, 0.5f}, PhysicsLayers::Level);
  auto onLevel = [](const Collider2D* c) { return c->gameObject()->layer() == PhysicsLayers::Level; };
  uint32_t seed = 777;
  auto next = [&seed] { return static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f; };
  for (int probe = 0; probe < 300; ++probe) {
    Vector2 from{next() * 14 - 7, next() * 7 - 3.5f};
    Vector2 dir{next() - 0.5f, next() - 0.5f};
    std::string few, many;
    for (const auto& hit : Physics2D::RaycastAll(from, dir, 12, level)) few += Name(hit.collider.get()) + " ";
    for (const auto& hit : Physics2D::RaycastAll(from, dir, 12, both))
      if (onLevel(hit.collider.get())) many += Name(hit.collider.get()) + " ";
    EXPECT_EQ(few, many) << "ray from " << from.x << "," << from.y;
    RaycastHit2D first = Physics2D::Raycast(from, dir, 12, level);
    EXPECT_EQ(first ? Name(first.collider.get()) + " " : "", many.substr(0, many.find(' ') + (many.empty() ? 0 : 1)));
    std::string fewAt = Names(Physics2D::OverlapPointAll(from, level)), manyAt;
    for (Collider2D* c : Physics2D::OverlapPointAll(from, both))
      if (onLevel(c)) manyAt += (manyAt.empty() ? "" : ",") + Name(c);
    EXPECT_EQ(fewAt, manyAt) << "point " << from.x << "," << from.y;
  }
  // What was moved is found where it went; what was turned off or moved to
  // another layer is not found at all.
  EXPECT_EQ(Name(Physics2D::Raycast({0.3f, 3}, {0, -1}, 10, level).collider.get()), "Wall1");
  for (int gone : {2, 3, 4}) {
    Vector3 at = walls[static_cast<size_t>(gone)]->transform()->position();
    EXPECT_EQ(Name(Physics2D::OverlapPoint({at.x, at.y}, level)), "-") << gone;
  }
  Vector3 ball = balls[5]->transform()->position();
  EXPECT_EQ(Name(Physics2D::OverlapPoint({ball.x, ball.y}, level)), "Ball5");
}

// Shapes Box2D has no direct form for: a concave polygon, a capsule, outline
// loops (hollow) and solid composites.
TEST(PhysicsQueries, ConcaveAndCompositeShapes) {
  eng::testing::Harness h;
  // An L shape (concave), moved and turned by its transform.
  GameObject* ell = GameObject::Create("Ell");
  ell->transform()->SetPosition({10, 0});
  ell->transform()->SetEulerAngles({0, 0, 90});
  ell->AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}});
  // Local (2, 0.5) is in the foot; (2, 2) is in the notch.
  EXPECT_EQ(Name(Physics2D::OverlapPoint(Vector2(ell->transform()->TransformPoint({2, 0.5f, 0})))), "Ell");
  EXPECT_EQ(Name(Physics2D::OverlapPoint(Vector2(ell->transform()->TransformPoint({0.5f, 2.5f, 0})))), "Ell");
  EXPECT_EQ(Name(Physics2D::OverlapPoint(Vector2(ell->transform()->TransformPoint({2, 2, 0})))), "-");
  Bounds b = ell->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.min().x, 7, 1e-4);
  EXPECT_NEAR(b.max().x, 10, 1e-4);
  EXPECT_NEAR(b.max().y, 3, 1e-4);

  GameObject* pill = GameObject::Create("Pill");
  pill->transform()->SetPosition({0, 10});
  pill->AddComponent<CapsuleCollider2D>(Vector2{1, 3}, CapsuleDirection2D::Vertical);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0, 11.45f})), "Pill");
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0.45f, 11.45f})), "-");  // rounded off at the end
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0.45f, 10})), "Pill");

  // Level outline: a hollow box a ball bounces about inside of.
  std::vector<Vector2> square{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  GameObject* room = GameObject::Create("Room");
  room->transform()->SetPosition({0, -20});
  auto* outline = room->AddComponent<CompositeCollider2D>(std::vector<std::vector<Vector2>>{square});
  EXPECT_EQ(outline->pathCount(), 1);
  EXPECT_EQ(outline->GetPathPointCount(0), 4);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0, -20})), "-");  // hollow
  EXPECT_EQ(Name(Physics2D::Raycast({0, -20}, {1, 0}).collider.get()), "Room");
  GameObject* ball = Ball("Ball", {0, -20}, 0.3f, {17, 11});
  ball->GetComponent<CircleCollider2D>()->SetSharedMaterial(PhysicsMaterial2D{0, 1});
  h.Step(300);
  Vector3 p = ball->transform()->position();
  EXPECT_LT(std::fabs(p.x), 2.0f);
  EXPECT_LT(std::fabs(p.y + 20), 2.0f);
  outline->SetGeometryType(CompositeCollider2D::GeometryType::Polygons);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({1.9f, -18.1f})), "Room");
  outline->SetEnabled(false);
  for (Collider2D* c : Physics2D::OverlapPointAll({1.9f, -18.1f})) EXPECT_NE(Name(c), "Room");
  EXPECT_FALSE(Physics2D::Raycast({0, -20}, {1, 0}, 10, 1 << Layers::Default).collider == outline);

  // Degenerate input gives no shape and no crash.
  GameObject* junk = GameObject::Create("Junk");
  junk->AddComponent<PolygonCollider2D>(
      std::vector<std::vector<Vector2>>{{{0, 0}, {1, 0}, {2, 0}}, {{5, 5}}, {}, {{0, 0}, {0, 0}, {0, 0}, {1e-6f, 0}}});
  junk->AddComponent<CompositeCollider2D>(std::vector<std::vector<Vector2>>{{{0, 0}}, {{1, 1}, {1, 1}}});
  junk->AddComponent<BoxCollider2D>(Vector2{0, 0});
  junk->AddComponent<CircleCollider2D>(0.0f);
  Body(junk);
  h.Step(3);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0.5f, 0})), "-");
}

}  // namespace

namespace {

// A NaN from a broken aim (a zero-length drag divided out, say) must not
// reach Box2D, which asserts on it: queries with such input find nothing.
TEST(PhysicsQueries, NonFiniteQueriesFindNothing) {
  eng::testing::Harness h;
  StaticBox("Crate", {0, 0}, {2, 2});
  const float nan = std::nanf(""), inf = INFINITY;
  for (Vector2 origin : {Vector2{nan, 0}, Vector2{0, inf}})
    EXPECT_FALSE(Physics2D::Raycast(origin, {1, 0}, 10)) << origin.x << "," << origin.y;
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {nan, 1}, 10));
  EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {nan, nan}, 10).empty());
  EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, inf));  // an endless ray is fine
  EXPECT_EQ(Physics2D::OverlapPoint({nan, 0}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, nan}, 1).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan).empty());
  EXPECT_TRUE(Physics2D::OverlapAreaAll({nan, 0}, {1, 1}).empty());
}

}  // namespace

// Bodies are pushed to their transforms only when some transform has moved
// since the last push: every way of moving one must count, or a query in the
// same frame would see the collider where it was.
TEST(PhysicsQueries, EveryWayOfMovingATransformIsSeenByTheNextQuery) {
  struct Case {
    const char* name;
    std::function<void(Transform* target, Transform* holder)> move;
    Vector2 now;  // inside the collider only after the move
  };
  const Quaternion quarter = Quaternion::Euler(0, 0, 90);
  const Case cases[] = {
      {"SetLocalPosition", [](Transform* t, Transform*) { t->SetLocalPosition({1, 5, 0}); }, {1, 5}},
      {"SetPosition", [](Transform* t, Transform*) { t->SetPosition({1, 5, 0}); }, {1, 5}},
      {"Translate", [](Transform* t, Transform*) { t->Translate({0, 5, 0}); }, {1, 5}},
      {"SetLocalRotation", [&](Transform* t, Transform*) { t->SetLocalRotation(quarter); }, {1, 1.5f}},
      {"SetRotation", [&](Transform* t, Transform*) { t->SetRotation(quarter); }, {1, 1.5f}},
      {"SetLocalEulerAngles", [](Transform* t, Transform*) { t->SetLocalEulerAngles({0, 0, 90}); }, {1, 1.5f}},
      {"Rotate", [](Transform* t, Transform*) { t->Rotate({0, 0, 90}); }, {1, 1.5f}},
      {"parent moved", [](Transform*, Transform* h) { h->SetPosition({0, 5, 0}); }, {1, 5}},
      {"parent turned", [&](Transform*, Transform* h) { h->SetRotation(quarter); }, {0, 2.5f}},
      {"parent changed",
       [](Transform* t, Transform*) {
         t->SetParent(GameObject::Create("Other")->transform(), false);
         t->parent()->SetPosition({0, 5, 0});
       },
       {1, 5}},
  };
  for (const Case& c : cases) {
    eng::testing::Harness h;
    GameObject* holder = GameObject::Create("Holder");
    GameObject* target = StaticBox("Target", {1, 0}, {4, 0.2f});
    target->transform()->SetParent(holder->transform());
    h.Step();
    ASSERT_EQ(Names(Physics2D::OverlapPointAll({1, 0})), "Target") << c.name;
    ASSERT_EQ(Names(Physics2D::OverlapPointAll(c.now)), "") << c.name;
    c.move(target->transform(), holder->transform());
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.now)), "Target") << c.name;
  }
}
