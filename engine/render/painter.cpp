/*
 * Turns 2D shapes, strokes and textured quads into triangles and sends them to an SDL renderer in
 * batches. MeshBuilder appends vertices and indices to a mesh and stores soft edges as a fringe
 * offset beside the position. Painter::DrawMesh takes that mesh to output pixels, applies tint and
 * opacity and queues it in Impl, whose batch goes out on Flush or when the texture or clip
 * changes. On a software renderer, many plain and textured rectangles skip the mesh and use SDL's
 * fill and copy calls. Uploaded textures sit in a cache per renderer that outlives a single
 * Painter.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/rasteriser.h"

namespace eng {

// ---- Affine2 ------------------------------------------------------------------

Affine2 Affine2::Rotate(float degrees) {
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
  return Translate(t) * Rotate(degrees) * Scale(s);
}

// Inverts the 2 x 2 part through its determinant, then carries the shift back through the result.
// A matrix that flattens space, such as a scale of 0, has no inverse and gives the identity
// instead of infinities.
Affine2 Affine2::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-20f) return Identity();
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// ---- Paint --------------------------------------------------------------------

Paint Paint::Linear(Vector2 from, Color a, Vector2 to, Color b) {
  Paint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.color = a;
  p.color2 = b;
  return p;
}

Paint Paint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.from = centre;
  p.radius = radius;
  p.color = inner;
  p.color2 = outer;
  return p;
}

Color Paint::At(Vector2 p) const {
  switch (kind) {
    case Kind::Solid:
      return color;
    case Kind::Linear: {
      Vector2 d = to - from;
      float len2 = d.sqrMagnitude();
      // Projects p onto the line between the ends: with from (0, 0) and to (0, 10), the point (7,
      // 5) gives t = 50 / 100 = 0.5. Coinciding ends leave t at 0, the first colour.
      float t = len2 > 0 ? Vector2::Dot(p - from, d) / len2 : 0;
      return Color::Lerp(color, color2, t);
    }
    case Kind::Radial: {
      float t = radius > 0 ? (p - from).magnitude() / radius : 0;
      return Color::Lerp(color, color2, t);
    }
  }
  return color;
}

// ---- MeshBuilder ------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the colour and clears only the alpha, so an edge that blends towards it fades out without
// darkening.
uint32_t Transparent(uint32_t argb) { return argb & 0x00ffffffu; }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive when the points run from +x towards +y, negative the other way.
// FillPolygon and StrokeContour take the winding from this sign, so callers may pass contours in
// either direction.
float SignedArea(std::span<const Vector2> pts) {
  float s = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) s += Cross(pts[i], pts[(i + 1) % n]);
  return s * 0.5f;
}

// Drops points that repeat their predecessor (and a closing repeat).
std::vector<Vector2> Dedup(std::span<const Vector2> pts, bool closed) {
  // Repeats must go because a zero-length edge has no direction for a normal. The limit 1e-12 is a
  // squared distance, so neighbours closer than about 1e-6 units merge.
  std::vector<Vector2> out;
  out.reserve(pts.size());
  for (Vector2 p : pts)
    if (out.empty() || (p - out.back()).sqrMagnitude() > 1e-12f) out.push_back(p);
  if (closed && out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= 1e-12f) out.pop_back();
  return out;
}

// Outward miter normals of a closed contour (length 1/cos of the half angle, capped).
std::vector<Vector2> ContourNormals(std::span<const Vector2> c, bool ccw) {
  size_t n = c.size();
  std::vector<Vector2> edge(n), out(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 e = (c[(i + 1) % n] - c[i]).normalized();
    // The edge turned a quarter to the side away from the interior: for a counterclockwise square
    // the bottom edge (1, 0) gives (0, -1).
    edge[i] = ccw ? Vector2{e.y, -e.x} : Vector2{-e.y, e.x};
  }
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = edge[(i + n - 1) % n], b = edge[i];
    Vector2 m = (a + b).normalized();
    if (m.sqrMagnitude() < 0.5f) m = b;
    float cosHalf = Vector2::Dot(m, b);
    // At a right angle cosHalf is 0.707 and the length 1.414, which shifts both edges by exactly
    // 1. Sharp corners stop at 4, or the point would shoot far away.
    float len = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
    out[i] = m * len;
  }
  return out;
}

// Checks that the corners turn the same way. Nearly straight corners have no usable sign and are
// skipped, so extra points along an edge don't matter.
bool IsConvex(std::span<const Vector2> c) {
  size_t n = c.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float z = Cross(c[(i + 1) % n] - c[i], c[(i + 2) % n] - c[(i + 1) % n]);
    if (std::fabs(z) < 1e-12f) continue;
    int s = z > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// Compares the point's side of the three edges, so either winding works. A point on an edge counts
// as inside, which makes Triangulate leave an ear that another vertex touches.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping for simple polygons; emits indices relative to `base`.
void Triangulate(std::span<const Vector2> c, bool ccw, int base, std::vector<int>& out) {
  std::vector<int> idx(c.size());
  for (size_t i = 0; i < c.size(); ++i) idx[i] = static_cast<int>(i);
  // Only a corner that turns with the winding can be an ear; a reflex corner's triangle lies
  // outside the shape.
  auto convexAt = [&](int pi, int ci, int ni) {
    float z = Cross(c[static_cast<size_t>(ci)] - c[static_cast<size_t>(pi)],
                    c[static_cast<size_t>(ni)] - c[static_cast<size_t>(ci)]);
    return ccw ? z > 0 : z < 0;
  };
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < c.size() * c.size() + 16) {
    bool clipped = false;
    size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      int pi = idx[(i + m - 1) % m], ci = idx[i], ni = idx[(i + 1) % m];
      if (!convexAt(pi, ci, ni)) continue;
      bool inside = false;
      for (size_t j = 0; j < m && !inside; ++j) {
        int q = idx[j];
        if (q == pi || q == ci || q == ni) continue;
        inside = PointInTriangle(c[static_cast<size_t>(q)], c[static_cast<size_t>(pi)], c[static_cast<size_t>(ci)],
                                 c[static_cast<size_t>(ni)]);
      }
      if (inside) continue;
      out.insert(out.end(), {base + pi, base + ci, base + ni});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate input: fan the rest
  }
  // Normally three corners are left here and give the final triangle, so n corners make n - 2
  // triangles.
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {base + idx[0], base + idx[i], base + idx[i + 1]});
}

}  // namespace

// The segment count grows with the square root of the radius in pixels, so large curves stay
// smooth without a flood of points: 100 pixels give 8 + 10 * 3.2 = 40 for a full circle and 10 for
// a quarter.
int MeshBuilder::CurveSegments(float radius, float arcDegrees) const {
  float px = std::fabs(radius) * ppu_;
  float full = 8.0f + std::sqrt(px) * 3.2f;
  int n = static_cast<int>(std::ceil(full * std::fabs(arcDegrees) / 360.0f));
  return std::clamp(n, 2, 128);
}

std::vector<Vector2> MeshBuilder::RectContour(Rect r) const {
  return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}

std::vector<Vector2> MeshBuilder::ArcPoints(Vector2 c, float radius, float fromDeg, float toDeg) const {
  int n = CurveSegments(radius, toDeg - fromDeg);
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
    out.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return out;
}

std::vector<Vector2> MeshBuilder::RoundedRectContour(Rect r, float radius) const {
  // Limits the radius to half the shorter side: a 10 x 4 rect with radius 5 gets 2, and arcs then
  // meet end to end. The repeated points where they meet are dropped later by Dedup.
  float rad = std::min({radius, std::fabs(r.width) / 2, std::fabs(r.height) / 2});
  if (rad <= 0) return RectContour(r);
  float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
  float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
  std::vector<Vector2> out;
  auto add = [&](Vector2 c, float from) {
    auto arc = ArcPoints(c, rad, from, from + 90);
    out.insert(out.end(), arc.begin(), arc.end());
  };
  add({x1 - rad, y0 + rad}, -90);
  add({x1 - rad, y1 - rad}, 0);
  add({x0 + rad, y1 - rad}, 90);
  add({x0 + rad, y0 + rad}, 180);
  return out;
}

std::vector<Vector2> MeshBuilder::EllipseContour(Vector2 c, Vector2 radii) const {
  int n = std::max(8, CurveSegments(std::max(std::fabs(radii.x), std::fabs(radii.y))));
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)});
  }
  return out;
}

std::vector<Vector2> MeshBuilder::CapsuleContour(Vector2 a, Vector2 b, float radius) const {
  Vector2 d = b - a;
  if (d.sqrMagnitude() < 1e-12f) return EllipseContour(a, {radius, radius});
  float ang = std::atan2(d.y, d.x) * 180.0f / kPi;
  // Half a circle at b facing away from a, then half at a facing away from b; the two long sides
  // come from joining them.
  std::vector<Vector2> out = ArcPoints(b, radius, ang - 90, ang + 90);
  auto back = ArcPoints(a, radius, ang + 90, ang + 270);
  out.insert(out.end(), back.begin(), back.end());
  return out;
}

// Adds a copy of the ring with alpha 0 and joins it to the solid one by two triangles a side. The
// solid ring's vertices must lie in one unbroken run from `first`, in the same order, as the
// indices are computed from it.
void MeshBuilder::FringeRing(std::span<const Vector2> ring, std::span<const Vector2> normals,
                             std::span<const uint32_t> colors, int first, bool closed) {
  // Inner vertices are at `first + i`; add the transparent outer rim.
  int outer = static_cast<int>(mesh_.vertices.size());
  for (size_t i = 0; i < ring.size(); ++i)
    mesh_.vertices.push_back({ring[i], normals[i], {}, Transparent(colors[i])});
  int n = static_cast<int>(ring.size());
  int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    int j = (i + 1) % n;
    mesh_.indices.insert(mesh_.indices.end(), {first + i, first + j, outer + j, first + i, outer + j, outer + i});
  }
}

void MeshBuilder::FillPolygon(std::span<const Vector2> contourIn, const Paint& paint) {
  auto c = Dedup(contourIn, true);
  if (c.size() < 3) return;
  float area = SignedArea(c);
  if (std::fabs(area) < 1e-12f) return;
  bool ccw = area > 0;
  int base = static_cast<int>(mesh_.vertices.size());
  std::vector<Vector2> normals = ContourNormals(c, ccw);
  std::vector<uint32_t> colors(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    colors[i] = PackARGB(paint.At(c[i]));
    // With smoothing, the edge gets a fringe of half a pixel inwards and the rim added below one
    // of half a pixel outwards, so the fade is centred on the edge. The offset is kept apart from
    // the position because it is in pixels and the position is not.
    mesh_.vertices.push_back({c[i], aa_ ? normals[i] * -0.5f : Vector2{}, {}, colors[i]});
  }
  bool convex = IsConvex(c);
  if (convex && (paint.kind == Paint::Kind::Radial || c.size() > 4)) {
    // A fan around a centre vertex: it makes a radial gradient show, and its
    // triangles have small bounding boxes, which is what a software
    // rasteriser pays for (a fan from a corner makes every triangle span
    // the whole shape).
    Vector2 centre;
    for (Vector2 p : c) centre += p;
    centre = centre / static_cast<float>(c.size());
    int ci = static_cast<int>(mesh_.vertices.size());
    mesh_.vertices.push_back({centre, {}, {}, PackARGB(paint.At(centre))});
    int n = static_cast<int>(c.size());
    for (int i = 0; i < n; ++i) mesh_.indices.insert(mesh_.indices.end(), {ci, base + i, base + (i + 1) % n});
  } else if (convex) {
    for (size_t i = 1; i + 1 < c.size(); ++i)
      mesh_.indices.insert(mesh_.indices.end(), {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
  } else {
    Triangulate(c, ccw, base, mesh_.indices);
  }
  if (aa_) {
    for (auto& n : normals) n = n * 0.5f;
    FringeRing(c, normals, colors, base, true);
  }
}

void MeshBuilder::FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint) {
  FillPolygon(EllipseContour(centre, radii), paint);
}

// The stroke lies inside the contour: p is its outer edge and the inner edge is set in by the full
// width. For a 10 x 10 square at (0, 0) with width 2, the first corner's normal is (-1, -1) and
// its inner point (2, 2).
void MeshBuilder::StrokeContour(std::span<const Vector2> contourIn, float width, Color color) {
  auto c = Dedup(contourIn, true);
  if (c.size() < 3 || width <= 0) return;
  float area = SignedArea(c);
  if (std::fabs(area) < 1e-12f) return;
  bool ccw = area > 0;
  auto normals = ContourNormals(c, ccw);
  uint32_t col = PackARGB(color), clear = Transparent(col);
  int n = static_cast<int>(c.size());
  int r0 = static_cast<int>(mesh_.vertices.size());
  // Rings: outer rim (soft), outer edge, inner edge, inner rim (soft).
  for (int i = 0; i < n; ++i) {
    Vector2 p = c[static_cast<size_t>(i)], m = normals[static_cast<size_t>(i)];
    Vector2 in = p - m * width;
    if (aa_) mesh_.vertices.push_back({p, m * 0.5f, {}, clear});
    mesh_.vertices.push_back({p, aa_ ? m * -0.5f : Vector2{}, {}, col});
    mesh_.vertices.push_back({in, aa_ ? m * 0.5f : Vector2{}, {}, col});
    if (aa_) mesh_.vertices.push_back({in, m * -0.5f, {}, clear});
  }
  int per = aa_ ? 4 : 2;
  for (int i = 0; i < n; ++i) {
    int a = r0 + i * per, b = r0 + ((i + 1) % n) * per;
    for (int k = 0; k + 1 < per; ++k)
      mesh_.indices.insert(mesh_.indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
  }
}

void MeshBuilder::StrokePolyline(std::span<const Vector2> pointsIn, bool closed, float w0, float w1, Color c0,
                                 Color c1, bool roundCaps) {
  auto pts = Dedup(pointsIn, closed);
  if (pts.size() < 2 || (w0 <= 0 && w1 <= 0)) return;
  {
    // Long segments are cut into pieces of at most ~40 pixels: a software
    // rasteriser scans each triangle's bounding box, and a long diagonal
    // triangle's box is mostly empty.
    float maxLen = 40.0f / ppu_;
    std::vector<Vector2> cut;
    size_t segCount = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segCount; ++i) {
      Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
      cut.push_back(a);
      int pieces = static_cast<int>((b - a).magnitude() / maxLen);
      pieces = std::min(pieces, 256);
      for (int k = 1; k < pieces; ++k) cut.push_back(Vector2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(pieces)));
    }
    if (!closed) cut.push_back(pts.back());
    pts = std::move(cut);
  }
  size_t n = pts.size();
  // Two points can't form a ring; the line is drawn open and gets its ends finished.
  if (closed && n < 3) closed = false;
  // Fraction of length at each point, for width and colour.
  std::vector<float> t(n, 0);
  float total = 0;
  // The closing segment of a ring isn't counted, so the last point has t = 1 and that segment
  // blends back from the end values to the start values.
  for (size_t i = 1; i < n; ++i) total += (pts[i] - pts[i - 1]).magnitude();
  float run = 0;
  for (size_t i = 1; i < n; ++i) {
    run += (pts[i] - pts[i - 1]).magnitude();
    t[i] = total > 0 ? run / total : 0;
  }
  size_t segs = closed ? n : n - 1;
  std::vector<Vector2> segNormal(segs);
  for (size_t i = 0; i < segs; ++i) {
    Vector2 e = (pts[(i + 1) % n] - pts[i]).normalized();
    segNormal[i] = {-e.y, e.x};
  }
  int base = static_cast<int>(mesh_.vertices.size());
  int per = aa_ ? 4 : 2;
  std::vector<Vector2> miters(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 m;
    if (!closed && i == 0) m = segNormal[0];
    else if (!closed && i == n - 1) m = segNormal[segs - 1];
    else {
      Vector2 a = segNormal[(i + segs - 1) % segs], b = segNormal[i % segs];
      m = (a + b).normalized();
      if (m.sqrMagnitude() < 0.5f) m = b;
      float cosHalf = Vector2::Dot(m, b);
      // Lengthens the miter so that the line keeps its width round the bend; sharp bends stop at 3
      // times the half width.
      m = m * (cosHalf > 0.34f ? 1.0f / cosHalf : 3.0f);
    }
    miters[i] = m;
    float w = w0 + (w1 - w0) * t[i];
    uint32_t col = PackARGB(Color::Lerp(c0, c1, t[i])), clear = Transparent(col);
    Vector2 l = pts[i] + m * (w * 0.5f), r = pts[i] - m * (w * 0.5f);
    // Here the solid part keeps its full width and the fade lies wholly beyond it, unlike in
    // FillPolygon, which centres the fade on the edge.
    if (aa_) mesh_.vertices.push_back({l, m, {}, clear});
    mesh_.vertices.push_back({l, {}, {}, col});
    mesh_.vertices.push_back({r, {}, {}, col});
    if (aa_) mesh_.vertices.push_back({r, m * -1.0f, {}, clear});
  }
  for (size_t i = 0; i < segs; ++i) {
    int a = base + static_cast<int>(i) * per, b = base + static_cast<int>((i + 1) % n) * per;
    for (int k = 0; k + 1 < per; ++k)
      mesh_.indices.insert(mesh_.indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
  }
  if (closed) return;
  // Finishes one end of an open line; `outward` points away from the line. With neither round caps
  // nor smoothing, the flat end is left as it is.
  auto cap = [&](size_t i, Vector2 outward) {
    float w = w0 + (w1 - w0) * t[i];
    Color col = Color::Lerp(c0, c1, t[i]);
    if (roundCaps && w > 0) {
      float ang = std::atan2(outward.y, outward.x) * 180.0f / kPi;
      auto arc = ArcPoints(pts[i], w * 0.5f, ang - 90, ang + 90);
      arc.push_back(pts[i]);
      FillPolygon(arc, col);
    } else if (aa_) {
      // Soft end: push the end pair outward by a pixel.
      int k = base + static_cast<int>(i) * per;
      int e = static_cast<int>(mesh_.vertices.size());
      Vector2 m = miters[i];
      uint32_t clear = Transparent(PackARGB(col));
      // k + 1 and k + 2 are the solid vertices on the two sides of this point; the new pair starts
      // there with alpha 0. The second insert fills the two corners between the end rim and the
      // side rims.
      mesh_.vertices.push_back({mesh_.vertices[static_cast<size_t>(k + 1)].pos, m + outward, {}, clear});
      mesh_.vertices.push_back({mesh_.vertices[static_cast<size_t>(k + 2)].pos, m * -1.0f + outward, {}, clear});
      mesh_.indices.insert(mesh_.indices.end(), {k + 1, k + 2, e + 1, k + 1, e + 1, e});
      mesh_.indices.insert(mesh_.indices.end(), {k, k + 1, e, k + 2, k + 3, e + 1});
    }
  };
  cap(0, (pts[0] - pts[1]).normalized());
  cap(n - 1, (pts[n - 1] - pts[n - 2]).normalized());
}

// The corners must run in the order of the uvs: corner 0 takes the uv origin, corner 1 the far u,
// corner 2 both and corner 3 the far v.
void MeshBuilder::TexturedQuad(const Vector2 corners[4], Rect uv, Color tint) {
  int base = static_cast<int>(mesh_.vertices.size());
  uint32_t col = PackARGB(tint);
  Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  for (int i = 0; i < 4; ++i) mesh_.vertices.push_back({corners[i], {}, uvs[i], col});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// ---- Painter ------------------------------------------------------------------------

namespace {

// One uploaded texture. The weak pointer doesn't keep the pixel data alive; it shows when the
// source has gone, or when a new one sits at the same address.
struct CachedTexture {
  std::weak_ptr<Texture::Data> source;
  SDL_Texture* texture = nullptr;
  uint64_t version = 0;
  bool smooth = true;
  bool scaleSet = false;
  bool opaque = false;  // every texel fully opaque
};

using TextureCache = std::unordered_map<const Texture::Data*, CachedTexture>;

// Textures belong to the SDL renderer that made them, so each renderer has its own map, keyed by
// the address of the pixel data.
std::unordered_map<SDL_Renderer*, TextureCache>& Caches() {
  static std::unordered_map<SDL_Renderer*, TextureCache> caches;
  return caches;
}

// Returns the SDL texture for the data, creating or refreshing it only as needed; the cache keeps
// ownership. A null result means there is nothing to draw, and `opaque` is then left unset.
SDL_Texture* Upload(SDL_Renderer* r, const Texture& t, bool* opaque) {
  const auto& data = t.data();
  if (!data || data->width <= 0 || data->height <= 0) return nullptr;
  auto& cache = Caches()[r];
  auto& e = cache[data.get()];
  // An equal address isn't enough: freed data may have been replaced there by another picture,
  // perhaps of another size. A changed version alone keeps the texture and only refreshes its
  // pixels.
  bool sameSource = !e.source.expired() && e.source.lock() == data;
  if (e.texture && (!sameSource || e.version != data->version)) {
    if (!sameSource) {
      SDL_DestroyTexture(e.texture);
      e.texture = nullptr;
    }
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, data->width, data->height);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.version = 0;
    e.scaleSet = false;
  }
  if (e.version != data->version) {
    const auto& px = data->argb();
    SDL_UpdateTexture(e.texture, nullptr, px.data(), data->width * 4);
    e.version = data->version;
    e.opaque = std::all_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) == 0xff; });
  }
  if (!e.scaleSet || e.smooth != data->smooth) {
    SDL_SetTextureScaleMode(e.texture, data->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.smooth = data->smooth;
    e.scaleSet = true;
  }
  e.source = data;
  if (opaque) *opaque = e.opaque;
  return e.texture;
}

// Called at the end of a Painter's life, after its last flush, since a queued batch may still
// point at one of these textures.
void PurgeExpired(SDL_Renderer* r) {
  auto it = Caches().find(r);
  if (it == Caches().end()) return;
  for (auto e = it->second.begin(); e != it->second.end();) {
    if (e->second.source.expired()) {
      if (e->second.texture) SDL_DestroyTexture(e->second.texture);
      e = it->second.erase(e);
    } else {
      ++e;
    }
  }
}

}  // namespace

struct Painter::Impl {
  SDL_Renderer* renderer = nullptr;
  int width = 0, height = 0;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* batchTexture = nullptr;
  // SDL's software rasteriser blends each triangle through a scratch surface,
  // which is slow; opaque triangles are sent in runs without blending there.
  bool software = false;
  bool batchOpaque = false;
  std::vector<SDL_Rect> clips;
  Stats stats;
  render_detail::PixelTarget own;  // set: untextured triangles are drawn here, not by SDL

  // Other renderers keep one batch whatever the alpha. In software, a change between opaque and
  // translucent sends what is queued, which also keeps the triangles in their drawing order.
  void Queue(int a, int b, int c, bool opaque) {
    if (software && opaque != batchOpaque) {
      SendIndices();  // the vertices stay: later triangles of this mesh use them
      batchOpaque = opaque;
    }
    indices.insert(indices.end(), {a, b, c});
  }

  void FlushBatch() {
    SendIndices();
    verts.clear();
  }

  // Untextured triangles go to FillOwn when there is a pixel target, the others to
  // SDL_RenderGeometry; with no renderer they are dropped. Only the indices are cleared, so Queue
  // can call this in the middle of a mesh.
  void SendIndices() {
    if (!indices.empty() && own.pixels && !batchTexture) {
      FillOwn();
    } else if (!indices.empty() && renderer) {
      if (software) {
        SDL_BlendMode mode = batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (batchTexture) SDL_SetTextureBlendMode(batchTexture, mode);
        else SDL_SetRenderDrawBlendMode(renderer, mode);
      }
      SDL_RenderGeometry(renderer, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                         static_cast<int>(indices.size()));
      stats.drawCalls++;
      stats.triangles += static_cast<int>(indices.size() / 3);
    }
    indices.clear();
  }

  void FillOwn() {
    SDL_RenderFlush(renderer);  // what SDL still holds is drawn first
    render_detail::ClipBox box{0, 0, own.width, own.height};
    if (!clips.empty()) box = {clips.back().x, clips.back().y, clips.back().x + clips.back().w, clips.back().y + clips.back().h};
    auto corner = [&](int i) {
      const SDL_Vertex& v = verts[static_cast<size_t>(i)];
      return render_detail::RasterVertex{v.position.x, v.position.y,
                                         (uint32_t{v.color.a} << 24) | (uint32_t{v.color.r} << 16) |
                                             (uint32_t{v.color.g} << 8) | v.color.b};
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
      render_detail::FillTriangle(own, box, corner(indices[i]), corner(indices[i + 1]), corner(indices[i + 2]), !batchOpaque);
    stats.drawCalls++;
    stats.triangles += static_cast<int>(indices.size() / 3);
  }
};

Painter::Painter(SDL_Renderer* renderer, SDL_Surface* target) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  if (renderer) {
    SDL_RendererInfo info;
    // SDL's software rasteriser snaps to whole pixels, so a one-pixel soft
    // rim cannot show there; offscreen pictures supersample instead.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
      antiAlias = false;
      impl_->software = true;
      // FillOwn writes 32-bit ARGB words straight into the surface, so other formats and surfaces
      // that need locking stay with SDL. The surface must be the one the renderer draws into. The
      // pitch is turned from bytes into pixels.
      if (drawTrianglesDirectly && target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target))
        impl_->own = {static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
    }
    SDL_GetRendererOutputSize(renderer, &impl_->width, &impl_->height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
  }
  impl_->verts.reserve(4096);
  impl_->indices.reserve(8192);
}

Painter::~Painter() {
  // Comes before the clip is lifted, so the last triangles are still clipped, and before the purge
  // destroys textures.
  Flush();
  if (impl_->renderer) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    PurgeExpired(impl_->renderer);
  }
}

int Painter::width() const { return static_cast<int>(static_cast<float>(impl_->width) / pixelScale_ + 0.5f); }
int Painter::height() const { return static_cast<int>(static_cast<float>(impl_->height) / pixelScale_ + 0.5f); }

void Painter::SetPixelScale(float s) {
  Flush();
  // Zero or less counts as 1, as width() and height() divide by it. Clips already pushed stay as
  // they are, since they are stored in output pixels.
  pixelScale_ = s > 0 ? s : 1;
}
SDL_Renderer* Painter::renderer() const { return impl_->renderer; }
bool Painter::fillsTrianglesItself() const { return impl_->own.pixels != nullptr; }

void Painter::PushTransform(const Affine2& t) {
  transformStack_.push_back(transform_);
  transform_ = transform_ * t;
}

void Painter::PopTransform() {
  if (transformStack_.empty()) return;
  transform_ = transformStack_.back();
  transformStack_.pop_back();
}

// The rect is in painter units and isn't run through the current transform, only through the pixel
// scale. What is queued goes out first, because it belongs to the clip before.
void Painter::PushClip(Rect r) {
  impl_->FlushBatch();
  r = {r.x * pixelScale_, r.y * pixelScale_, r.width * pixelScale_, r.height * pixelScale_};
  // Rounded outwards to whole pixels: x = 10.2 with width 5 runs from 10 to 16, so w = 6.
  SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
             static_cast<int>(std::ceil(r.x + r.width) - std::floor(r.x)),
             static_cast<int>(std::ceil(r.y + r.height) - std::floor(r.y))};
  if (!impl_->clips.empty()) {
    SDL_Rect out;
    // A nested clip can only shrink the one around it; without overlap it becomes empty.
    if (!SDL_IntersectRect(&c, &impl_->clips.back(), &out)) out = {c.x, c.y, 0, 0};
    c = out;
  }
  c.w = std::max(c.w, 0);
  c.h = std::max(c.h, 0);
  impl_->clips.push_back(c);
  if (impl_->renderer) SDL_RenderSetClipRect(impl_->renderer, &impl_->clips.back());
}

void Painter::PopClip() {
  if (impl_->clips.empty()) return;
  impl_->FlushBatch();
  impl_->clips.pop_back();
  if (!impl_->renderer) return;
  SDL_RenderSetClipRect(impl_->renderer, impl_->clips.empty() ? nullptr : &impl_->clips.back());
}

void Painter::Clear(Color c) {
  impl_->FlushBatch();
  if (!impl_->renderer) return;
  uint32_t p = PackARGB(c);
  SDL_SetRenderDrawColor(impl_->renderer, static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                         static_cast<Uint8>(p), static_cast<Uint8>(p >> 24));
  SDL_RenderClear(impl_->renderer);
  impl_->stats.drawCalls++;
}

// The determinant is the area scale, so its root is the mean scale: 2 by 8 gives 4. A mirrored
// transform has a negative one, hence the fabs.
float Painter::PixelsPerUnit() const { return std::sqrt(std::fabs(transform_.Determinant())) * pixelScale_; }

// Without turn or skew (b and c are 0) a software renderer may take the fast route. Otherwise, as
// in the shape methods below, the mesh is built in scratch_, copied into the batch by DrawMesh and
// cleared, so scratch_ must be empty between calls.
void Painter::FillRect(Rect r, const Paint& paint) {
  if (impl_->software && impl_->renderer && transform_.b == 0 && transform_.c == 0 && FillRectFast(r, paint)) return;
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.FillPolygon(b.RectContour(r), paint);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::FillRoundedRect(Rect r, float radius, const Paint& paint) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.FillPolygon(b.RoundedRectContour(r, radius), paint);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::FillCircle(Vector2 centre, float radius, const Paint& paint) {
  FillEllipse(centre, {radius, radius}, paint);
}

void Painter::FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.FillEllipse(centre, radii, paint);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::FillCapsule(Vector2 a, Vector2 c, float radius, const Paint& paint) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.FillPolygon(b.CapsuleContour(a, c, radius), paint);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::FillPolygon(std::span<const Vector2> points, const Paint& paint) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.FillPolygon(points, paint);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::StrokeRect(Rect r, float width, Color c) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.StrokeContour(b.RectContour(r), width, c);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::StrokeRoundedRect(Rect r, float radius, float width, Color c) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.StrokeContour(b.RoundedRectContour(r, radius), width, c);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::StrokeCircle(Vector2 centre, float radius, float width, Color c) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.StrokeContour(b.EllipseContour(centre, {radius, radius}), width, c);
  DrawMesh(scratch_);
  scratch_.Clear();
}

// Centred on the outline, half the width on each side, while StrokeRect, StrokeRoundedRect and
// StrokeCircle stay inside theirs.
void Painter::StrokePolygon(std::span<const Vector2> points, float width, Color c) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.StrokePolyline(points, true, width, width, c, c);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::Line(Vector2 a, Vector2 c, float width, Color col) {
  Vector2 pts[2] = {a, c};
  Polyline(pts, width, width, col, col);
}

void Painter::Polyline(std::span<const Vector2> points, float w0, float w1, Color c0, Color c1, bool closed,
                       bool roundCaps) {
  MeshBuilder b(scratch_, PixelsPerUnit(), antiAlias);
  b.StrokePolyline(points, closed, w0, w1, c0, c1, roundCaps);
  DrawMesh(scratch_);
  scratch_.Clear();
}

void Painter::DrawTexture(const Texture& t, Rect dst, Color tint, Rect uv) {
  Vector2 corners[4] = {{dst.x, dst.y}, {dst.x + dst.width, dst.y}, {dst.x + dst.width, dst.y + dst.height},
                        {dst.x, dst.y + dst.height}};
  DrawTextureQuad(t, corners, tint, uv);
}

void Painter::DrawTextureQuad(const Texture& t, const Vector2 corners[4], Color tint, Rect uv) {
  if (!t.valid()) return;
  if (impl_->software && impl_->renderer && CopyRectangle(t, corners, tint, uv)) return;
  scratch_.texture = t;
  MeshBuilder b(scratch_, 1, false);
  b.TexturedQuad(corners, uv, tint);
  DrawMesh(scratch_);
  scratch_.Clear();
  // The shapes drawn next share scratch_ and must find no texture in it.
  scratch_.texture = Texture();
}

bool Painter::FillRectFast(Rect r, const Paint& paint) {
  // Axis-aligned fills on the software renderer go to its rectangle filler
  // (a vertical gradient as thin bands), not the triangle scanner.
  if (paint.kind == Paint::Kind::Radial) return false;
  // A band has one colour across the whole width, so only a gradient without a horizontal part can
  // use them.
  if (paint.kind == Paint::Kind::Linear && std::fabs(paint.to.x - paint.from.x) > 1e-6f) return false;
  Affine2 T = Affine2::Scale({pixelScale_, pixelScale_}) * transform_;
  Vector2 a = T.Apply({r.x, r.y}), b = T.Apply({r.x + r.width, r.y + r.height});
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // The fills go to SDL at once, so triangles queued earlier must be sent before them to stay
  // underneath.
  impl_->FlushBatch();
  auto fill = [&](float ya, float yb, Color c) {
    // DrawMesh, which applies the opacity to meshes, isn't reached on this route.
    c.a *= opacity_;
    uint32_t p = PackARGB(c);
    SDL_SetRenderDrawBlendMode(impl_->renderer, (p >> 24) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(impl_->renderer, static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
                           static_cast<Uint8>(p >> 24));
    SDL_FRect fr{x0, ya, x1 - x0, yb - ya};
    SDL_RenderFillRectF(impl_->renderer, &fr);
    impl_->stats.drawCalls++;
  };
  if (paint.kind == Paint::Kind::Solid) {
    fill(y0, y1, paint.color);
    return true;
  }
  // Bands of about 3 pixels; the colour of each is taken at its middle in
  // the paint's own space.
  Affine2 inv = T.Inverse();
  int bands = std::max(1, static_cast<int>((y1 - y0) / 3));
  for (int i = 0; i < bands; ++i) {
    // Both ends are floored by the same formula, so one band ends where the next starts, and
    // translucent bands neither overlap nor leave gaps. The last one runs to y1 itself.
    float ya = std::floor(y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(bands));
    float yb = std::floor(y0 + (y1 - y0) * static_cast<float>(i + 1) / static_cast<float>(bands));
    if (i == bands - 1) yb = y1;
    Vector2 mid = inv.Apply({(x0 + x1) / 2, (ya + yb) / 2});
    fill(ya, yb, paint.At(mid));
  }
  return true;
}

bool Painter::CopyRectangle(const Texture& t, const Vector2 corners[4], Color tint, Rect uv) {
  // SDL's software renderer blends textured triangles pixel by pixel through
  // a slow general path; a (turned) rectangle goes through its blitter,
  // which is many times faster.
  const Affine2 T = pixelScale_ == 1 ? transform_ : Affine2::Scale({pixelScale_, pixelScale_}) * transform_;
  Vector2 c0 = T.Apply(corners[0]), c1 = T.Apply(corners[1]), c3 = T.Apply(corners[3]);
  Vector2 u = c1 - c0, v = c3 - c0;
  float w = u.magnitude(), h = v.magnitude();
  // Too short a side gives no dependable angle, and sides that aren't square to each other can't
  // be a turned copy. The limit is relative: the cosine between them may be at most 0.001 in size.
  if (w < 0.5f || h < 0.5f || std::fabs(Vector2::Dot(u, v)) > 1e-3f * w * h) return false;
  int flip = SDL_FLIP_NONE;
  if (u.x * v.y - u.y * v.x < 0) flip = SDL_FLIP_VERTICAL;  // mirrored: the rows run the other way
  float angle = std::atan2(u.y, u.x) * 180.0f / kPi;
  // SDL turns a copy about the middle of its target rect, so an unturned w x h rect is placed
  // round this centre and then turned by the angle of the first edge.
  Vector2 centre = c0 + (u + v) * 0.5f;
  bool opaque = false;
  SDL_Texture* tex = Upload(impl_->renderer, t, &opaque);
  // Reported as handled: the mesh route would need the same upload.
  if (!tex) return true;
  impl_->FlushBatch();
  uint32_t c = PackARGB(tint.WithAlpha(tint.a * opacity_));
  SDL_SetTextureColorMod(tex, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
  SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(c >> 24));
  // Needs no resetting, since SendIndices sets the mode before each software batch that uses the
  // texture.
  SDL_SetTextureBlendMode(tex, opaque && (c >> 24) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(t.width()))),
               static_cast<int>(std::lround(uv.y * static_cast<float>(t.height()))),
               static_cast<int>(std::lround(uv.width * static_cast<float>(t.width()))),
               static_cast<int>(std::lround(uv.height * static_cast<float>(t.height())))};
  SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  if (std::fabs(angle) < 0.01f && flip == SDL_FLIP_NONE) SDL_RenderCopyF(impl_->renderer, tex, &src, &dst);
  else {
    // Turning with smoothing costs the software blitter about twice as much.
    if (!smoothTurns) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(impl_->renderer, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Put back by hand, because Upload sets the scale mode only when the smooth flag differs from
    // the one it recorded.
    if (!smoothTurns) SDL_SetTextureScaleMode(tex, t.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  // The cached texture is shared with later batches, whose tint is already in the vertex colours;
  // a leftover tint would colour them again.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  impl_->stats.drawCalls++;
  impl_->stats.triangles += 2;
  return true;
}

// Takes the vertices to output pixels, appends them to the batch and queues the triangles with
// their indices shifted by `base`. Nothing is sent here unless the texture changes, the batch has
// grown large or a software run changes between opaque and translucent.
void Painter::DrawMesh(const Mesh& m, Color tint) {
  if (m.empty() || !impl_->renderer) return;
  SDL_Texture* tex = nullptr;
  bool texOpaque = true;
  if (m.texture.valid()) {
    tex = Upload(impl_->renderer, m.texture, &texOpaque);
    if (!tex) return;
  }
  // One SDL call takes one texture, so a change sends the batch. The size is tested before the
  // mesh is added, so the vertices of a mesh stay together and a batch may pass 60000 by the size
  // of one mesh.
  if (tex != impl_->batchTexture || impl_->verts.size() > 60000) {
    impl_->FlushBatch();
    impl_->batchTexture = tex;
  }
  const Affine2 T = pixelScale_ == 1 ? transform_ : Affine2::Scale({pixelScale_, pixelScale_}) * transform_;
  float det = T.Determinant();
  float sgn = det < 0 ? -1.0f : 1.0f;
  // Normals go through the inverse transpose (the 1/det scale drops out when normalised).
  float na = T.d * sgn, nb = -T.c * sgn, nc = -T.b * sgn, nd = T.a * sgn;
  float tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a * opacity_;
  bool plainTint = tr == 1 && tg == 1 && tb == 1 && ta == 1;
  // Without smoothing the transparent rims are left out (and nothing is
  // pushed), which also spares the software rasteriser their thin triangles.
  const bool soft = antiAlias;
  int base = static_cast<int>(impl_->verts.size());
  for (const MeshVertex& v : m.vertices) {
    SDL_Vertex o;
    Vector2 p = T.Apply(v.pos);
    if (soft && (v.fringe.x != 0 || v.fringe.y != 0)) {
      float fx = na * v.fringe.x + nb * v.fringe.y;
      float fy = nc * v.fringe.x + nd * v.fringe.y;
      float fl = std::sqrt(fx * fx + fy * fy);
      if (fl > 1e-12f) {
        // The fringe's own length is kept in output pixels whatever the zoom, so soft edges don't
        // grow with the shape.
        float len = std::sqrt(v.fringe.x * v.fringe.x + v.fringe.y * v.fringe.y);
        p.x += fx / fl * len;
        p.y += fy / fl * len;
      }
    }
    o.position = {p.x, p.y};
    uint32_t c = v.color;
    if (plainTint) {
      o.color = {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                 static_cast<Uint8>(c >> 24)};
    } else {
      o.color = {static_cast<Uint8>(static_cast<float>((c >> 16) & 0xff) * tr + 0.5f),
                 static_cast<Uint8>(static_cast<float>((c >> 8) & 0xff) * tg + 0.5f),
                 static_cast<Uint8>(static_cast<float>(c & 0xff) * tb + 0.5f),
                 static_cast<Uint8>(static_cast<float>((c >> 24) & 0xff) * ta + 0.5f)};
    }
    o.tex_coord = {v.uv.x, v.uv.y};
    impl_->verts.push_back(o);
  }
  const auto& mv = m.vertices;
  // Taken after the last push_back, which may move the array; Queue may send indices but leaves
  // the vertices in place.
  const SDL_Vertex* out = impl_->verts.data() + base;
  // A rim vertex is recognised by zero alpha together with a fringe. A mesh built with smoothing
  // can reach a painter without it, and its rim triangles are then skipped.
  auto rim = [&](int i) {
    const MeshVertex& v = mv[static_cast<size_t>(i)];
    return (v.color >> 24) == 0 && (v.fringe.x != 0 || v.fringe.y != 0);
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    int a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (!soft && (rim(a) || rim(b) || rim(c))) continue;
    // Judged on the final alpha, after tint and opacity; a mesh without a texture depends on its
    // vertices alone. One translucent corner is enough to need blending.
    bool opaque = texOpaque && out[a].color.a == 255 && out[b].color.a == 255 && out[c].color.a == 255;
    impl_->Queue(base + a, base + b, base + c, opaque);
  }
}

void Painter::Flush() {
  impl_->FlushBatch();
}

Painter::Stats Painter::stats() const { return impl_->stats; }

// For use before the SDL renderer is destroyed: that frees its textures, and the cache would keep
// dead pointers that a new renderer at the same address might find.
void Painter::ForgetRenderer(SDL_Renderer* renderer) {
  auto it = Caches().find(renderer);
  if (it == Caches().end()) return;
  for (auto& [key, e] : it->second)
    if (e.texture) SDL_DestroyTexture(e.texture);
  Caches().erase(it);
}

}  // namespace eng
