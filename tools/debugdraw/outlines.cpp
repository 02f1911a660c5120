/*
 * Appends the outline points of each shape to a list owned by the caller, without clearing it, so
 * several shapes can share one list. Points stay in the shape's local space; the visualizer
 * transforms them afterwards. Flat shapes are closed runs, while 3D boxes, meshes and terrain add
 * their segments as pairs of points. Drawn as one line, the end of a pair is also joined to the
 * start of the next.
 */
#include "tools/debugdraw/outlines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_set>

#include "engine/physics3d/collidermesh.h"
#include "engine/physics3d/terraindata.h"
#include "tools/debugdraw/collidervisualizer.h"

namespace debugdraw {

using eng::Vector2;
using eng::Vector3;
constexpr float kPi = std::numbers::pi_v<float>;

void AddBox2D(Vector2 o, Vector2 s, Points& out) {
  // The size is the full extent: offset 1 and size 4 give x from -1 to 3.
  float x0 = o.x - s.x / 2, x1 = o.x + s.x / 2, y0 = o.y - s.y / 2, y1 = o.y + s.y / 2;
  out.insert(out.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}});
}

void AddCircle(Vector2 o, float r, int segments, Points& out) {
  // Zero segments would divide by zero; nothing is drawn instead.
  if (segments < 1) return;
  // Including i == segments adds the closing point: 4 segments give 0, 90, 180, 270 and 360
  // degrees.
  for (int i = 0; i <= segments; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(segments);
    out.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a), 0});
  }
}

void AddPolygonPath(const std::vector<Vector2>& path, Points& out) {
  if (path.empty()) return;
  for (Vector2 p : path) out.push_back({p.x, p.y, 0});
  // The limit is squared, so ends closer than 0.00001 count as meeting. A path of one point meets
  // itself and is not repeated.
  if ((path.back() - path.front()).sqrMagnitude() >= 1e-10f) out.push_back({path[0].x, path[0].y, 0});
}

void AddBox3D(Vector3 c, Vector3 size, Points& out) {
  Vector3 h = size * 0.5f;
  // Corners 0 to 3 go round the bottom face and 4 to 7 round the top in the same order, so corner
  // k + 4 lies above corner k. The edge table depends on this order.
  const Vector3 corners[8] = {
      {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
      {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
      {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
  // Four bottom edges, four top edges, then the four uprights.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  out.insert(out.end(), std::begin(corners), std::end(corners));
  for (const auto& e : kEdges) {
    out.push_back(corners[e[0]]);
    out.push_back(corners[e[1]]);
  }
}

void AddSphere(Vector3 c, float r, int segments, Points& out) {
  // The lower clamp also keeps the divisions in step away from zero. With 32 segments each of the
  // two passes below adds 32 * 33 = 1056 points.
  int n = std::clamp(segments, 12, 64);
  // theta runs from the +y pole down to the -y pole, phi round the y axis.
  auto at = [&](float theta, float phi) {
    return c + Vector3{r * std::sin(theta) * std::cos(phi), r * std::cos(theta), r * std::sin(theta) * std::sin(phi)};
  };
  auto step = [n](int k, float whole) { return whole * static_cast<float>(k) / static_cast<float>(n); };
  // The meridian at i == n would be the first one again, so the loop stops before it.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= n; ++j) out.push_back(at(step(j, kPi), step(i, 2 * kPi)));
  // At j = 0 the ring shrinks to the top pole, with all its points in one place.
  for (int j = 0; j < n; ++j)
    for (int k = 0; k <= n; ++k) out.push_back(at(step(j, kPi), step(k, 2 * kPi)));
}

namespace {

void AddHemisphere(Vector3 q, float r, Vector3 axis, Vector3 right, Vector3 forward, int segments, Points& out) {
  // Rounding up keeps m at 1 or more even for a single segment, so the division by m below holds;
  // 5 segments give 3 rings above the pole point.
  int m = (segments + 1) / 2;  // ⌈segments ÷ 2⌉
  for (int i = 0; i <= m; ++i) {
    float theta = kPi / 2 * static_cast<float>(i) / static_cast<float>(m);
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      out.push_back(q + axis * (r * std::cos(theta)) + right * (r * std::sin(theta) * std::cos(phi)) +
                    forward * (r * std::sin(theta) * std::sin(phi)));
    }
  }
}

}  // namespace

void AddCapsule(Vector3 c, float r, float height, int direction, int segments, Points& out) {
  Vector3 a = direction == 0 ? Vector3{1, 0, 0} : direction == 2 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
  // The helper vector must not be parallel to the axis, or the cross product would be zero and
  // give no direction.
  Vector3 v = (a - Vector3{0, 1, 0}).sqrMagnitude() < 1e-10f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
  Vector3 right = Vector3::Cross(a, v).normalized();
  Vector3 forward = Vector3::Cross(a, right).normalized();
  // The height includes both caps: height 2 and radius 0.5 leave sides of length 1. When the
  // height is at most twice the radius, the sides are 0 long and the two caps form a sphere.
  float side = std::max(height - 2 * r, 0.0f);
  // Without segments there is no ring to draw, and the hemispheres would
  // divide by zero.
  if (segments < 1) return;
  for (int i = 0; i < segments; ++i) {
    float alpha = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 p = c + (right * std::cos(alpha) + forward * std::sin(alpha)) * r - a * (side / 2);
    out.push_back(p);
    out.push_back(p + a * side);
  }
  AddHemisphere(c + a * (side / 2), r, a, right, forward, segments, out);
  // The negated axis turns this cap the other way, while the shared right and forward keep its rim
  // on the ends of the side lines.
  AddHemisphere(c - a * (side / 2), r, -a, right, forward, segments, out);
}

namespace {

using Edge = ColliderVisualizer::Edge;

// Positions as keys: -0 and +0 are the same point.
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f + 0.0f); }
// Edges that compare equal must hash equal. The points are folded in order, so an edge and its
// reverse are different keys, which is why AddMeshEdges looks up both.
struct EdgeHash {
  size_t operator()(const Edge& e) const {
    uint64_t h = 1469598103934665603ull;
    for (float f : {e.start.x, e.start.y, e.start.z, e.end.x, e.end.y, e.end.z}) h = (h ^ Bits(f)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

}  // namespace

void AddMeshEdges(const eng::ColliderMesh& mesh, Points& out) {
  std::unordered_set<Edge, EdgeHash> seen;
  const auto& v = mesh.vertices;
  const auto& t = mesh.triangles;
  auto valid = [&v](int32_t i) { return i >= 0 && static_cast<size_t>(i) < v.size(); };
  // One or two indices left over at the end form no triangle and are skipped.
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    // A triangle naming a vertex the mesh does not have is left out.
    if (!valid(t[k]) || !valid(t[k + 1]) || !valid(t[k + 2])) continue;
    const int32_t tri[3] = {t[k], t[k + 1], t[k + 2]};
    for (int e = 0; e < 3; ++e) {
      Edge edge(v[tri[e]], v[tri[(e + 1) % 3]]);
      // Triangles that share a side often run along it in opposite directions. Edges are compared
      // by position, not by index, so vertices duplicated at one place still match. A quad of two
      // triangles has 6 sides but gives 5 edges, or 10 points.
      if (seen.count(edge) || seen.count(Edge(edge.end, edge.start))) continue;
      seen.insert(edge);
      out.push_back(edge.start);
      out.push_back(edge.end);
    }
  }
}

void AddTerrainSteps(const eng::TerrainData& terrain, Points& out) {
  int n = terrain.heightmapResolution;
  Vector3 s = terrain.size;
  float fn = static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float h = terrain.GetHeight(i, j);
      Vector3 p{s.x * static_cast<float>(i) / fn, h * s.y, s.z * static_cast<float>(j) / fn};
      // The bound keeps the neighbour inside the grid. The difference is taken before scaling, so
      // with a size.y of 10 the limit of 0.05 means 0.5 units of height. The step drawn is level,
      // at this sample's own height.
      if (i < n - 1 && std::fabs(h - terrain.GetHeight(i + 1, j)) > 0.05f) {
        out.push_back(p);
        out.push_back(p + Vector3{s.x / fn, 0, 0});
      }
      if (j < n - 1 && std::fabs(h - terrain.GetHeight(i, j + 1)) > 0.05f) {
        out.push_back(p);
        out.push_back(p + Vector3{0, 0, s.z / fn});
      }
    }
}

}  // namespace debugdraw
