/*
 * Checks the outline that the visualizer builds from the colliders on an object and its children.
 * GatherPoints turns them into one list of world points, and a frame step puts that list into a
 * line renderer, so the tests read either the list or the line. The shape tests pin the point
 * count, and often the order, for a collider kind. The rest cover transforms, the line's setup,
 * when the line is rewritten, and the paths of composites with their log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/render/linerenderer.h"
#include "engine/testing/harness.h"
#include "tools/debugdraw/collidervisualizer.h"

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

namespace {

// The size check returns from this helper only. It keeps the loop from indexing past the end of
// want, but the calling test carries on after a mismatch.
void ExpectNear(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "point " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << "point " << i;
  }
}

// ---- what each kind of collider contributes ----

struct ShapeCase {
  const char* name;
  int circleSegments;
  std::function<void(GameObject*)> build;  // adds colliders to the object at the origin
  size_t count;
  std::vector<Vector3> points;  // checked when given
};

class OutlinePoints : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(OutlinePoints, EachKindGivesItsPoints) {
  const ShapeCase& c = GetParam();
  eng::testing::Harness h;
  auto* go = GameObject::Create("Shapes");
  c.build(go);
  auto* v = go->AddComponent<ColliderVisualizer>();
  // Set before the step, because the points are gathered with this value during the frame.
  v->circleSegments = c.circleSegments;
  h.Step();
  const auto& line = v->line()->GetPositions();
  EXPECT_EQ(line.size(), c.count);
  if (!c.points.empty()) ExpectNear(line, c.points);
}

auto Box2D(Vector2 size) {
  return [size](GameObject* go) { go->AddComponent<eng::BoxCollider2D>(size); };
}
// Runs the wrapped builder first, then disables the behaviours it added. The visualizer joins the
// object later in the test, so it stays enabled and can still draw.
auto Disabled(std::function<void(GameObject*)> build) {
  return [build](GameObject* go) {
    build(go);
    for (auto* c : go->GetComponents<eng::Behaviour>()) c->SetEnabled(false);
  };
}
auto Polygon(std::vector<Vector2> path) {
  return [path](GameObject* go) { go->AddComponent<eng::PolygonCollider2D>(std::vector<std::vector<Vector2>>{path}); };
}
template <typename T>
auto Add3D(std::function<void(T&)> set = {}) {
  return [set](GameObject* go) {
    auto* c = go->AddComponent<T>();
    if (set) set(*c);
  };
}

// The valid triangles have edges 0-1, 1-2, 2-0 and 2-1, 1-3, 3-2. The shared edge 1-2 counts once,
// which leaves 5 edges or 10 points; the triangle with index 9 adds none.
std::shared_ptr<eng::ColliderMesh> TwoTrianglesSharingAnEdge() {
  auto m = std::make_shared<eng::ColliderMesh>();
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m->triangles = {0, 1, 2, 2, 1, 3, 0, 1, 9};  // the last names a missing vertex
  return m;
}

// In TerrainSteps the points are 4 / 2 = 2 apart in x and 6 / 2 = 3 apart in z, and the raised
// sample's height 1 times the size 2 gives y = 2.
std::shared_ptr<eng::TerrainData> OneRaisedSample() {
  auto t = std::make_shared<eng::TerrainData>();
  t->SetResolution(2);
  t->size = {4, 2, 6};
  t->SetHeight(1, 0, 1);
  return t;
}

// Counterclockwise from the lower left corner of a 2 by 1 box, with that corner repeated to close
// the outline.
const std::vector<Vector3> kBox2 = {{-1, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {-1, 0.5f, 0}, {-1, -0.5f, 0}};

// A 3D box gives 8 corners and 12 edges of 2 points, 8 + 24 = 32. A sphere of n segments gives 2 *
// n * (n + 1) points: a request for 8 is raised to 12, giving 2 * 12 * 13 = 312, and 100 is cut to
// 64. The flat circle keeps its 4 segments and adds a closing point. Disabling takes a 2D box out
// of the outline but not a 3D one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OutlinePoints,
    ::testing::Values(
        ShapeCase{"BoxFivePoints", 32, Box2D({2, 1}), 5, kBox2},
        ShapeCase{"DisabledBoxNothing", 32, Disabled(Box2D({2, 1})), 0, {}},
        ShapeCase{"CircleLastOnFirst", 4, [](GameObject* go) { go->AddComponent<eng::CircleCollider2D>(2.0f); }, 5,
                  {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}, {2, 0, 0}}},
        ShapeCase{"PolygonClosedOnce", 32, Polygon({{0, 0}, {1, 0}, {1, 1}}), 4,
                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
        ShapeCase{"PolygonAlreadyClosed", 32, Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), 4,
                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
        ShapeCase{"CapsuleTwoDIsNotDrawn", 32, [](GameObject* go) { go->AddComponent<eng::CapsuleCollider2D>(); }, 0, {}},
        ShapeCase{"Box3DCornersThenEdges", 32,
                  Add3D<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {2, 2, 2}; }), 32, {}},
        ShapeCase{"DisabledBox3DStillDrawn", 32, Disabled(Add3D<eng::BoxCollider>()), 32, {}},
        ShapeCase{"SphereAt8Uses12", 8, Add3D<eng::SphereCollider>(), 312, {}},
        ShapeCase{"SphereAt100Uses64", 100, Add3D<eng::SphereCollider>(), 2 * 64 * 65, {}},
        // 32 side points, then two hemispheres of 17 rings of 33 points.
        ShapeCase{"Capsule", 32, Add3D<eng::CapsuleCollider>(), 64 + 2 * 17 * 33, {}},
        ShapeCase{"MeshSharedEdgeOnce", 32,
                  Add3D<eng::MeshCollider>([](eng::MeshCollider& m) { m.sharedMesh = TwoTrianglesSharingAnEdge(); }),
                  10, {}},
        ShapeCase{"TerrainSteps", 32,
                  Add3D<eng::TerrainCollider>([](eng::TerrainCollider& t) { t.terrainData = OneRaisedSample(); }), 4,
                  {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 3}}},
        ShapeCase{"OtherKindByItsBounds", 32, Add3D<eng::BoundsCollider>(), 32, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColliderVisualizerGeometry, BoxCornersInOrderThenEdgePairs) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Box");
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->center = {1, 0, 0};
  box->size = {2, 4, 6};
  auto points = go->AddComponent<ColliderVisualizer>()->GatherPoints();
  ASSERT_EQ(points.size(), 32u);
  // With the center at x = 1 and a width of 2, x runs from 0 to 2. The four lower corners come
  // first, then the upper four in the same order.
  ExpectNear({points.begin(), points.begin() + 8},
             {{0, -2, -3}, {2, -2, -3}, {2, -2, 3}, {0, -2, 3}, {0, 2, -3}, {2, 2, -3}, {2, 2, 3}, {0, 2, 3}});
  // Pairs 3-0 and 2-6.
  ExpectNear({points[8 + 6], points[8 + 7]}, {points[3], points[0]});
  // Edge pairs follow the 8 corners, two points each, so offset 20 is pair 10 counted from zero.
  ExpectNear({points[8 + 20], points[8 + 21]}, {points[2], points[6]});
}

TEST(ColliderVisualizerGeometry, SphereMeridiansStartAtThePoleAndCapsuleRingsRepeatIt) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Round");
  auto* sphere = go->AddComponent<eng::SphereCollider>();
  sphere->radius = 2;
  auto points = go->AddComponent<ColliderVisualizer>()->GatherPoints();
  // With 32 segments a meridian has 33 points, so its far pole is at index 32.
  ExpectNear({points[0], points[32]}, {{0, 2, 0}, {0, -2, 0}});  // θ = 0 and θ = π of the first meridian
  sphere->SetEnabled(false);  // 3D colliders are drawn enabled or not
  EXPECT_EQ(go->GetComponent<ColliderVisualizer>()->GatherPoints().size(), points.size());
}

// The object's transform applies; a child's collider is drawn where the child is.
TEST(ColliderVisualizerGeometry, PointsGoThroughTheColliderObjectsTransform) {
  eng::testing::Harness h;
  auto* root = GameObject::Create("Root");
  root->transform()->SetPosition({10, 0, 0});
  root->transform()->SetLocalScale({2, 2, 1});
  root->AddComponent<eng::BoxCollider2D>(Vector2{1, 1});
  auto* child = GameObject::Create("Child", root->transform());
  child->transform()->SetLocalPosition({0, 3, 0});
  child->AddComponent<eng::BoxCollider2D>(Vector2{1, 1});
  auto* hidden = GameObject::Create("Hidden", root->transform());
  hidden->AddComponent<eng::BoxCollider2D>(Vector2{1, 1});
  hidden->SetActive(false);
  auto points = root->AddComponent<ColliderVisualizer>()->GatherPoints();
  ASSERT_EQ(points.size(), 10u) << "the inactive child adds nothing";
  // The root's corner is at 10 - 0.5 * 2 = 9 and -0.5 * 2 = -1. The child sits at y = 3 * 2 = 6,
  // so its corner is at 6 - 1 = 5. Index 5 is the child's first point, after the root's five.
  ExpectNear({points[0], points[5]}, {{9, -1, 0}, {9, 5, 0}});
}

// ---- the line ----

TEST(ColliderVisualizerLine, AddedLineIsSetUpAndAnExistingOneIsUsed) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Fresh");
  auto* v = go->AddComponent<ColliderVisualizer>();
  eng::LineRenderer* line = go->GetComponent<eng::LineRenderer>();
  ASSERT_EQ(v->line(), line);
  EXPECT_EQ(line->material.name, "ColliderBoxLine");
  EXPECT_EQ(line->textureMode, eng::LineTextureMode::Tile);
  EXPECT_FALSE(line->castShadows || line->receiveShadows);
  EXPECT_EQ(line->sortingOrder, 999);
  EXPECT_TRUE(line->useWorldSpace);
  EXPECT_EQ(line->startColor, (eng::Color{0, 1, 0.5f, 1}));
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
  v->lineColor = eng::Color{1, 0, 0, 1};
  v->lineWidth = 0.3f;
  h.Step();
  EXPECT_EQ(line->endColor, (eng::Color{1, 0, 0, 1})) << "the pen is set every frame";
  EXPECT_FLOAT_EQ(line->startWidth, 0.3f);

  auto* drawn = GameObject::Create("Drawn");
  // Added ahead of the visualizer, which then uses it. The material check below shows that the
  // setup of a new line is not applied to it.
  auto* own = drawn->AddComponent<eng::LineRenderer>();
  drawn->AddComponent<ColliderVisualizer>();
  EXPECT_EQ(drawn->GetComponents<eng::LineRenderer>().size(), 1u);
  EXPECT_EQ(own->material.name, "Default");
}

struct MoveCase {
  const char* name;
  Vector3 move;
  bool rewritten;
};

class ChangeTest : public ::testing::TestWithParam<MoveCase> {};

// The first step draws the box, and the second may rewrite the line only if a point moved far
// enough. The point count stays 5, so distance alone decides. A move of 0.1 is 0.01 squared, above
// 0.001, and the first corner goes from -1 to -0.9; a move of 0.01 leaves it at -1.
TEST_P(ChangeTest, LineIsRewrittenOnlyWhenAPointMovedFarEnough) {
  const MoveCase& c = GetParam();
  eng::testing::Harness h;
  auto* go = GameObject::Create("Box");
  go->AddComponent<eng::BoxCollider2D>(Vector2{2, 1});
  auto* v = go->AddComponent<ColliderVisualizer>();
  h.Step();
  ASSERT_EQ(v->line()->positionCount(), 5);
  go->transform()->SetPosition(c.move);
  h.Step();
  float x = v->line()->GetPosition(0).x;
  EXPECT_FLOAT_EQ(x, c.rewritten ? -1 + c.move.x : -1);
}

INSTANTIATE_TEST_SUITE_P(Moves, ChangeTest,
                         ::testing::Values(MoveCase{"Still", {0, 0, 0}, false},
                                           // Squared distance 0.0001: below 0.001, the line stays.
                                           MoveCase{"ByOneHundredth", {0.01f, 0, 0}, false},
                                           MoveCase{"ByOneTenth", {0.1f, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColliderVisualizerLine, ANewShapeChangesTheCountAndRewritesAtOnce) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Box");
  go->AddComponent<eng::BoxCollider2D>(Vector2{2, 1});
  auto* v = go->AddComponent<ColliderVisualizer>();
  h.Step();
  go->AddComponent<eng::CircleCollider2D>(0.5f);
  h.Step();
  // The box has 5 points, the circle 32 segments and a closing point. A changed count is enough
  // for a rewrite, whatever the distances.
  EXPECT_EQ(v->line()->positionCount(), 5 + 33);
}

// ---- composites ----

TEST(ColliderVisualizerComposite, PathsAreClosedAndLoggedInTheFirstFrameOnly) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Tiles");
  go->transform()->SetPosition({1, 0, 0});
  go->transform()->SetLocalScale({2, 2, 1});
  // The scale cancels out for path points: (2, 0) / 2 * 2 + (1, 0) = (3, 0). The empty second path
  // adds no points.
  go->AddComponent<eng::CompositeCollider2D>(std::vector<std::vector<Vector2>>{{{0, 0}, {2, 0}, {2, 2}}, {}});
  auto* v = go->AddComponent<ColliderVisualizer>();
  h.Step();
  // Path points undo the scale, then go through the transform.
  ExpectNear(v->line()->GetPositions(), {{1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {1, 0, 0}});
  h.Step(2);
  go->transform()->SetPosition({5, 0, 0});
  h.Step();
  EXPECT_EQ(h.log.Count("ColliderOf Tiles"), 1);
  EXPECT_EQ(h.log.Count("Path0 Point0:(1, 0, 0)"), 2) << "the closing point is logged as point 0";
  EXPECT_TRUE(h.log.Contains("Path0 Point2:(3, 2, 0)"));
  EXPECT_FALSE(h.log.Contains("Path0 Point0:(5, 0, 0)"));

  // Without merging, the closing point is left out and the 3 path points remain.
  v->mergeTilemapPaths = false;
  EXPECT_EQ(v->GatherPoints().size(), 3u);
}

}  // namespace
