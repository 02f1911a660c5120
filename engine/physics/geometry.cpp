/*
 * Turns one outline into convex polygons that fit Box2D's vertex limit. ConvexPieces cleans the
 * points, returns an outline that is already convex and small enough as it is, and otherwise cuts
 * it into triangles and merges these back together. The corner, ear and merge tests rely on the
 * counter-clockwise order set up early on, in which a positive Cross means a left turn. An empty
 * result means that a point was not finite or that no piece of useful area was left.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/world.h"

namespace eng::detail {

namespace {

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1. The coordinates are widened to double before subtracting, so small turns
// far from the origin keep their sign.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double SignedArea(const std::vector<Vector2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return a * 0.5;
}

// Strict on purpose: a straight corner gives 0 and counts as not convex, so a merge that would
// leave one is refused.
bool IsConvex(const std::vector<Vector2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Smallest piece area Box2D accepts without complaint, with room to spare.
constexpr double kMinArea = 1e-5;

}  // namespace

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& path, float weld) {
  // Weld near points (the closing point of a closed path among them) and drop
  // points on a straight line.
  std::vector<Vector2> p;
  for (Vector2 v : path) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    // Measured from the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has gone further than weld.
    if (p.empty() || Vector2::Distance(p.back(), v) > weld) p.push_back(v);
  }
  while (p.size() > 1 && Vector2::Distance(p.back(), p.front()) <= weld) p.pop_back();
  if (p.size() < 3) return {};
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  // Each removal gives the neighbours new corners, so the scan starts again until a full pass
  // removes nothing.
  for (bool removed = true; removed && p.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      size_t n = p.size();
      const Vector2& a = p[(i + n - 1) % n];
      const Vector2& b = p[i];
      const Vector2& c = p[(i + 1) % n];
      double len = Vector2::Distance(a, c);
      // The tolerance grows with the squared distance from a to c: at a length of 10 it is 1e-5,
      // at 1 or less it stays 1e-7. A spike that returns to its starting point has a Cross of 0
      // and goes too.
      if (std::fabs(Cross(a, b, c)) <= 1e-7 * std::max(1.0, len * len)) {
        p.erase(p.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  if (p.size() < 3 || SignedArea(p) < kMinArea) return {};
  if (IsConvex(p) && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) return {p};

  // Ear clipping into triangles (indices into p)...
  std::vector<std::array<size_t, 3>> tris;
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // Each pass clips at most one ear, and the guard bounds the number of passes.
  while (idx.size() > 3 && guard++ < 10 * p.size() * p.size()) {
    bool clipped = false;
    size_t n = idx.size();
    for (size_t i = 0; i < n; ++i) {
      size_t ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
      if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;  // reflex corner
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      tris.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what was found
  }
  if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});

  // ...then merged back across shared edges while they stay convex and small
  // enough, so a concave outline does not cost one fixture per triangle.
  std::vector<std::vector<size_t>> polys;
  for (auto& t : tris) polys.push_back({t[0], t[1], t[2]});
  auto toPoints = [&](const std::vector<size_t>& ix) {
    std::vector<Vector2> out;
    for (size_t i : ix) out.push_back(p[i]);
    return out;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < polys.size() && !merged; ++a)
      for (size_t b = a + 1; b < polys.size() && !merged; ++b) {
        const auto& A = polys[a];
        const auto& B = polys[b];
        // The two ends of the shared edge occur in both pieces, hence the minus 2: two triangles
        // make 3 + 3 - 2 = 4 corners.
        if (A.size() + B.size() - 2 > static_cast<size_t>(b2_maxPolygonVertices)) continue;
        for (size_t i = 0; i < A.size() && !merged; ++i) {
          size_t u = A[i], v = A[(i + 1) % A.size()];
          for (size_t j = 0; j < B.size(); ++j) {
            if (B[j] != v || B[(j + 1) % B.size()] != u) continue;
            // A's edge u->v is B's edge v->u: splice B into A there.
            std::vector<size_t> m;
            // With A = 0,1,2 and B = 0,2,3 the shared edge is 2->0, so i = 2 and j = 0: all of A
            // is copied, then B's remaining corner 3, giving 0,1,2,3.
            for (size_t k = 0; k <= i; ++k) m.push_back(A[k]);
            for (size_t k = 2; k < B.size(); ++k) m.push_back(B[(j + k) % B.size()]);
            for (size_t k = i + 1; k < A.size(); ++k) m.push_back(A[k]);
            if (IsConvex(toPoints(m))) {
              polys[a] = std::move(m);
              // The erase shifts later pieces down, so B no longer names the spliced one. Setting
              // merged ends the loops and the search starts afresh.
              polys.erase(polys.begin() + static_cast<long>(b));
              merged = true;
            }
            break;
          }
        }
      }
  }
  std::vector<std::vector<Vector2>> out;
  for (auto& ix : polys) {
    auto pts = toPoints(ix);
    if (SignedArea(pts) >= kMinArea) out.push_back(std::move(pts));
  }
  return out;
}

}  // namespace eng::detail
