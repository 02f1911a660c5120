/*
 * Stores a list of points and draws them as one polyline through Painter. Draw and WorldBounds
 * both go through WorldPoints, so the bounds and the picture use the same transformed points.
 * Width and colour run from the start values to the end values along the line, and the material's
 * colour is multiplied into both ends.
 */
#include "engine/render/linerenderer.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"

namespace eng {

void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.SetPosition index out of bounds!", this);
    return;
  }
  points_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { points_ = points; }

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (useWorldSpace || !transform()) return points_;
  std::vector<Vector3> out;
  out.reserve(points_.size());
  for (const Vector3& p : points_) out.push_back(transform()->TransformPoint(p));
  return out;
}

bool LineRenderer::WorldBounds(Rect& out) const {
  if (points_.empty()) return false;
  auto pts = WorldPoints();
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vector3& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // The padding is the full larger width on each side: points (0, 0) and (2, 0) at width 0.1 give
  // x = -0.1 and a width of 2.2.
  float pad = std::max(startWidth, endWidth);
  out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
  return true;
}

void LineRenderer::Draw(Painter& p, const Camera&) {
  // A single point still has bounds, but there is no segment to draw.
  if (points_.size() < 2) return;
  auto pts3 = WorldPoints();
  // The range constructor converts each Vector3 to a Vector2, so depth is dropped here.
  std::vector<Vector2> pts(pts3.begin(), pts3.end());
  p.Polyline(pts, startWidth, endWidth, startColor * material.color, endColor * material.color, loop, roundCaps);
}

ENG_REGISTER(Engine, "eng", LineRenderer, eng::Behaviour) {
  t.Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("sortingOrder", &LineRenderer::sortingOrder)
      .Property("positionCount", [](const LineRenderer& l) { return static_cast<int32_t>(l.positionCount()); });
}

}  // namespace eng
