/*
 * Tests the converter that replaces a composite tile collider with one polygon collider built from
 * saved paths. Points are first rounded to a number of decimal places, then a closed path gets its
 * first point again unless the rounded end already meets it. ConvertToPolygonColliders needs the
 * composite found by CacheComponents, so that call has to come first. The conversion tests check
 * that the old colliders go off, that the new one collides and that a second call does nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/testing/harness.h"
#include "tools/debugdraw/compositetopolygonconverter.h"

using eng::GameObject;
using eng::Vector2;
using Saved = CompositeToPolygonConverter::SavedPath;

namespace {

// ---- rounding ----

struct HalfCase {
  const char* name;
  double in, out;
};

class HalfToEven : public ::testing::TestWithParam<HalfCase> {};

TEST_P(HalfToEven, ExactHalvesGoToTheEvenNeighbour) {
  // The expected results are whole numbers, which doubles hold exactly, so plain equality works.
  EXPECT_EQ(RoundHalfToEven(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Values, HalfToEven,
                         ::testing::Values(HalfCase{"TwoAndAHalf", 2.5, 2}, HalfCase{"ThreeAndAHalf", 3.5, 4},
                                           HalfCase{"MinusTwoAndAHalf", -2.5, -2}, HalfCase{"MinusThreeAndAHalf", -3.5, -4},
                                           HalfCase{"AHalf", 0.5, 0}, HalfCase{"JustBelowAHalf", 2.4999, 2},
                                           HalfCase{"JustAboveAHalf", 2.5001, 3}, HalfCase{"Whole", -7, -7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
  const char* name;
  int decimals;
  bool fix;
  Vector2 in, out;
};

class PointRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(PointRounding, KeepsTheDecimalPlaces) {
  const RoundCase& c = GetParam();
  eng::testing::Harness h;
  auto* conv = GameObject::Create("Wall")->AddComponent<CompositeToPolygonConverter>();
  conv->decimalPlaces = c.decimals;
  conv->enablePrecisionFix = c.fix;
  // The path is passed as open, so the single point comes back with no closing point after it.
  auto out = conv->ProcessPoints({c.in}, false);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].x, c.out.x);
  EXPECT_FLOAT_EQ(out[0].y, c.out.y);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointRounding,
    ::testing::Values(RoundCase{"ThreePlaces", 3, true, {1.23449f, 2.71828f}, {1.234f, 2.718f}},
                      RoundCase{"OnePlaceHalvesToEven", 1, true, {0.25f, 0.75f}, {0.2f, 0.8f}},
                      RoundCase{"OnePlaceNegativeHalf", 1, true, {-0.25f, 1.5f}, {-0.2f, 1.5f}},
                      RoundCase{"SixPlaces", 6, true, {0.1234564f, -3.0000004f}, {0.123456f, -3}},
                      RoundCase{"FixOffCopies", 1, false, {1.23449f, -0.25f}, {1.23449f, -0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- closing ----

struct CloseCase {
  const char* name;
  std::vector<Vector2> points;
  bool isClosed;
  size_t count;  // after ProcessPoints at 3 places
};

class Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, AClosedPathGetsItsFirstPointOnceAnOpenOneNever) {
  const CloseCase& c = GetParam();
  eng::testing::Harness h;
  auto* conv = GameObject::Create("Wall")->AddComponent<CompositeToPolygonConverter>();
  auto out = conv->ProcessPoints(c.points, c.isClosed);
  ASSERT_EQ(out.size(), c.count);
  // A longer result means that a closing point was added, and it must equal the first exactly. The
  // guard also keeps front and back off the empty result.
  if (out.size() > c.points.size()) {
    EXPECT_EQ(out.back(), out.front());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Closing,
    ::testing::Values(CloseCase{"ClosedGetsFirstAgain", {{0, 0}, {1, 0}, {1, 1}}, true, 4},
                      CloseCase{"OpenNever", {{0, 0}, {1, 0}, {1, 1}}, false, 3},
                      // 1.0004 rounds to 1.0: the rounded last point is the first.
                      CloseCase{"RoundedOntoTheFirst", {{1, 1}, {2, 1}, {2, 2}, {1.0004f, 1}}, true, 4},
                      // 1.0016 rounds to 1.002, 0.002 away: appended.
                      CloseCase{"RoundedJustApart", {{1, 1}, {2, 1}, {2, 2}, {1.0016f, 1}}, true, 5},
                      CloseCase{"EmptyClosed", {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClosedTestCase {
  const char* name;
  std::vector<Vector2> path;
  bool closed;
};

class IsPathClosed : public ::testing::TestWithParam<ClosedTestCase> {};

TEST_P(IsPathClosed, FirstAndLastWithinAThousandth) {
  EXPECT_EQ(CompositeToPolygonConverter::IsPathClosed(GetParam().path), GetParam().closed);
}

// The limit lies between the last two cases: a gap of 0.0009 counts as closed and 0.0011 as open.
// A single point is its own first and last, yet it is not a closed path.
INSTANTIATE_TEST_SUITE_P(Paths, IsPathClosed,
                         ::testing::Values(ClosedTestCase{"OnePoint", {{0, 0}}, false},
                                           ClosedTestCase{"TwoEqualPoints", {{3, 4}, {3, 4}}, true},
                                           ClosedTestCase{"EndsNearTheStart", {{0, 0}, {1, 0}, {0.0009f, 0}}, true},
                                           ClosedTestCase{"EndsAwayFromTheStart", {{0, 0}, {1, 0}, {0.0011f, 0}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- conversion ----

struct Wall {
  GameObject* go;
  eng::CompositeCollider2D* composite;
  eng::TilemapCollider2D* tiles;
  CompositeToPolygonConverter* conv;
};

// Builds a tile wall at x = 2 whose composite holds a unit square with one corner 0.00049 off. The
// converter's fields are filled while the staging object is alive, before the wall is handed to
// the test.
Wall TileWall(bool fix) {
  eng::Staging staging;
  auto* go = GameObject::Create("Tiles");
  go->transform()->SetPosition({2, 0, 0});
  auto* tiles = go->AddComponent<eng::TilemapCollider2D>();
  tiles->SetUsedByComposite(true);
  auto* composite = go->AddComponent<eng::CompositeCollider2D>(
      std::vector<std::vector<Vector2>>{{{0, 0}, {1.00049f, 0}, {1, 1}, {0, 1}}});
  composite->SetGeometryType(eng::CompositeCollider2D::GeometryType::Polygons);
  auto* conv = go->AddComponent<CompositeToPolygonConverter>();
  conv->enablePrecisionFix = fix;
  // The path is saved as four points without a repeated start; the flag is what makes the
  // conversion close it.
  conv->savedPaths = {Saved{composite->GetPath(0), true}};
  return {go, composite, tiles, conv};
}

TEST(CompositeConversion, BuildsOnePolygonOnceAndTheWallStillCollides) {
  eng::testing::Harness h;
  Wall w = TileWall(true);
  h.Step();
  w.conv->CacheComponents();
  w.conv->ClearPolygonColliders();
  w.conv->DisableTileMapColliders();
  w.conv->ConvertToPolygonColliders();
  auto polygons = w.go->GetComponents<eng::PolygonCollider2D>();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_FALSE(w.composite->enabled());
  EXPECT_FALSE(w.tiles->enabled());
  EXPECT_TRUE(w.conv->converted());
  // 1.00049 rounds to 1 at three places, and the closing point turns four points into five.
  std::vector<Vector2> want = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_EQ(polygons[0]->GetPath(0), want);
  EXPECT_FLOAT_EQ(polygons[0]->offset().x, 0.0005f);
  EXPECT_FLOAT_EQ(polygons[0]->offset().y, 0.0005f);
  h.Step();
  // The wall stands at x = 2, so world (2.5, 0.5) is (0.5, 0.5) inside the unit square. The
  // composite and the tile collider are off by now, which leaves the polygon to be hit.
  EXPECT_TRUE(polygons[0]->OverlapPoint({2.5f, 0.5f})) << "the polygon is the wall's collision now";

  // If the next call converted again, this extra path would show up as a second path or a second
  // polygon.
  w.conv->savedPaths.push_back(Saved{{{5, 5}, {6, 5}, {6, 6}}, true});
  w.conv->ConvertToPolygonColliders();
  polygons = w.go->GetComponents<eng::PolygonCollider2D>();
  ASSERT_EQ(polygons.size(), 1u) << "a second conversion changes nothing";
  EXPECT_EQ(polygons[0]->pathCount(), 1);
}

TEST(CompositeConversion, FixOffCopiesPointsAndLeavesTheOffset) {
  eng::testing::Harness h;
  Wall w = TileWall(false);
  w.conv->CacheComponents();
  w.conv->ConvertToPolygonColliders();
  auto* polygon = w.go->GetComponent<eng::PolygonCollider2D>();
  ASSERT_TRUE(polygon);
  // With the fix off the corner keeps its 1.00049, and the offset below stays zero instead of
  // 0.0005.
  EXPECT_EQ(polygon->GetPath(0)[1], (Vector2{1.00049f, 0}));
  EXPECT_EQ(polygon->offset(), (Vector2{0, 0}));
}

TEST(CompositeConversion, WithoutACachedCompositeNothingIsBuilt) {
  eng::testing::Harness h;
  Wall w = TileWall(true);
  // Called without CacheComponents: the converter logs a message and builds nothing. The composite
  // stays enabled, so the wall does not lose its old collider without getting a new one.
  w.conv->ConvertToPolygonColliders();
  EXPECT_EQ(w.go->GetComponent<eng::PolygonCollider2D>(), nullptr);
  EXPECT_TRUE(w.composite->enabled());
  EXPECT_TRUE(h.log.Contains("no composite collider cached"));
}

TEST(CompositeConversion, FirstActivationMarksThePolygonForTheComposite) {
  eng::testing::Harness h;
  eng::PolygonCollider2D* polygon;
  {
    eng::Staging staging;
    auto* go = GameObject::Create("Tiles");
    polygon = go->AddComponent<eng::PolygonCollider2D>();
    go->AddComponent<CompositeToPolygonConverter>();
  }
  // The mark is looked for once the staging scope has closed, because it is set at the first
  // activation.
  EXPECT_TRUE(polygon->usedByComposite());
}

TEST(CompositeConversion, PathPointsUndoTheScaleThenGoToTheWorld) {
  eng::testing::Harness h;
  auto* go = GameObject::Create("Tiles");
  go->transform()->SetPosition({1, 2, 0});
  go->transform()->SetLocalScale({2, 4, 1});
  auto* conv = go->AddComponent<CompositeToPolygonConverter>();
  // (2, 4) divided by the scale (2, 4) is (1, 1); the transform scales that back to (2, 4) and
  // adds (1, 2), giving (3, 6). Without the division the result would be (5, 18).
  eng::Vector3 p = conv->GetWorldPointFromPathPoint({2, 4, 0});
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 6);
}

}  // namespace
