/*
 * Tests a level against the limits that keep its physics workable and names the field that breaks
 * one. CheckLimits takes the cheap counts first, then the wall polygons, then compares the moving
 * shapes pair by pair where they start. It returns the first break found, so a level with several
 * is reported one at a time. The counts also bound the last step: at most 250 shapes reach it,
 * which is 31125 pairs.
 */
#include "content/levellimits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/debug.h"

namespace levelfile {
namespace {

using eng::Vector2;

// A moving thing at its start: an oriented box (ragdolls by the box they
// stand in, about 0.6 by 2 units above the feet).
struct StartShape {
  std::string field;
  Vector2 center, half;
  float angle;  // radians
};

Vector2 Rotated(Vector2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// How deep two oriented boxes overlap: the least push along any of their
// axes that separates them (0 when they do not touch).
float Overlap(const StartShape& a, const StartShape& b) {
  // Separating axis test: the boxes are apart if their shadows on one of the four side directions
  // do not meet. Two upright ragdolls 0.4 apart in x give a gap of 0.4 - 0.3 - 0.3 = -0.2 on x and
  // -2 on y, so the result is 0.2, above kMaxStartOverlap.
  float least = 1e9f;
  for (const StartShape* s : {&a, &b})
    for (Vector2 axis : {Rotated({1, 0}, s->angle), Rotated({0, 1}, s->angle)}) {
      // Half the length of a box's shadow on the axis, measured from its centre.
      auto reach = [&](const StartShape& t) {
        return std::fabs(Vector2::Dot(Rotated({t.half.x, 0}, t.angle), axis)) +
               std::fabs(Vector2::Dot(Rotated({0, t.half.y}, t.angle), axis));
      };
      float gap = std::fabs(Vector2::Dot(b.center - a.center, axis)) - reach(a) - reach(b);
      least = std::min(least, std::max(0.0f, -gap));
    }
  return least;
}

std::vector<StartShape> MovingShapes(const LevelData& d) {
  std::vector<StartShape> out;
  auto ragdolls = [&](const std::vector<Ragdoll>& list, const char* name) {
    for (size_t i = 0; i < list.size(); ++i) {
      float a = list[i].angle * 3.14159265f / 180;
      // pos is at the feet, so the centre lies one unit along the ragdoll's own up direction. At
      // 90 degrees that is one unit to the left of the feet, not above them.
      out.push_back({eng::Concat(name, "[", i, "]"), list[i].pos + Rotated({0, 1}, a), {0.3f, 1}, a});
    }
  };
  ragdolls(d.enemies, "enemies");
  ragdolls(d.hostages, "hostages");
  for (size_t i = 0; i < d.boxes.size(); ++i)
    if (d.boxes[i].dynamic)
      out.push_back({eng::Concat("boxes[", i, "]"), d.boxes[i].pos, d.boxes[i].size * 0.5f, d.boxes[i].angle * 3.14159265f / 180});
  return out;
}

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line from o
// to a the point b lies, and 0 means on it.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// True when each segment's ends lie strictly on opposite sides of the other. Touching ends and
// overlapping collinear edges do not count as crossing.
bool Cross(Vector2 a, Vector2 b, Vector2 c, Vector2 e) {
  double d1 = Cross(a, b, c), d2 = Cross(a, b, e), d3 = Cross(c, e, a), d4 = Cross(c, e, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Why a wall polygon cannot be built, or "".
std::string PolygonProblem(const std::vector<Vector2>& p) {
  size_t n = p.size();
  // Neighbouring edges share a corner and are left out: k starts two past i, and the modulo test
  // drops the last edge against the first. With four points, edge 0 is compared with edge 2 but
  // not with edge 3.
  for (size_t i = 0; i < n; ++i)
    for (size_t k = i + 2; k < n; ++k)
      if ((k + 1) % n != i && Cross(p[i], p[(i + 1) % n], p[k], p[(k + 1) % n]))
        return eng::Concat("edges ", i, " and ", k, " cross");
  double area = 0;
  // The sum is twice the signed area, so it is halved, and its sign is dropped to accept either
  // winding. Fewer than three points sum to 0 and are refused too.
  for (size_t i = 0; i < n; ++i) area += Cross({0, 0}, p[i], p[(i + 1) % n]);
  if (std::fabs(area) / 2 < kMinPolygonArea) return eng::Concat("encloses less than ", kMinPolygonArea, " square units");
  return {};
}

std::optional<LimitFault> CheckWalls(const LevelData& d) {
  for (size_t i = 0; i < d.walls.size(); ++i) {
    const Wall& w = d.walls[i];
    std::string f = eng::Concat("walls[", i, "]");
    auto far = [](const std::vector<Vector2>& pts) {
      return std::any_of(pts.begin(), pts.end(), [](Vector2 v) { return v.magnitude() > kMaxPolygonReach; });
    };
    bool tooFar = far(w.points);
    for (const auto& path : w.paths) tooFar = tooFar || far(path);
    if (tooFar) return LimitFault{f, eng::Concat("has a point more than ", kMaxPolygonReach, " units from its x and y")};
    // Without points there is no polygon to test; the reach of the paths has been checked by now.
    if (w.points.empty()) continue;
    if (std::string why = PolygonProblem(w.points); !why.empty()) return LimitFault{f + ".points", "the polygon " + why};
  }
  return std::nullopt;
}

}  // namespace

std::optional<LimitFault> CheckLimits(const LevelData& d) {
  size_t ragdolls = d.enemies.size() + d.hostages.size();
  if (ragdolls > static_cast<size_t>(kMaxRagdolls))
    return LimitFault{"enemies", eng::Concat("the level has ", ragdolls, " enemies and hostages; at most ", kMaxRagdolls,
                                             " are allowed")};
  // Twenty ragdolls already make 200 bodies, which leaves 50 for props and dynamic boxes.
  size_t bodies = ragdolls * kRagdollBodies + d.props.size() +
                  std::count_if(d.boxes.begin(), d.boxes.end(), [](const Box& b) { return b.dynamic; });
  if (bodies > static_cast<size_t>(kMaxMovingBodies))
    return LimitFault{"", eng::Concat("the level has ", bodies, " moving bodies; at most ", kMaxMovingBodies, " are allowed")};
  if (auto f = CheckWalls(d)) return f;
  auto shapes = MovingShapes(d);
  // k stays below i, so each pair is tested once and the fault is put on the later shape.
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (Overlap(shapes[i], shapes[k]) > kMaxStartOverlap)
        return LimitFault{shapes[i].field, "starts inside " + shapes[k].field};
  return std::nullopt;
}

}  // namespace levelfile
