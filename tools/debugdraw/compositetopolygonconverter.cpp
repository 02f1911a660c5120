/*
 * Rebuilds a composite collider's outline as one polygon collider. The caller caches the composite
 * and fills savedPaths first; the conversion then switches the composite off and adds a polygon
 * with one path per saved outline, rounding and closing the points as it goes. A flag makes the
 * conversion a one-time step for each component.
 */
#include "tools/debugdraw/compositetopolygonconverter.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/reflection/typeregistry.h"

using eng::Vector2;
using eng::Vector3;

// Working from the floor makes negative halves come out right: -2.5 has floor -3 and rest 0.5, -3
// is odd, so the result is -3 + 1 = -2.
double RoundHalfToEven(double x) {
  double down = std::floor(x);
  double rest = x - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

void CompositeToPolygonConverter::Awake() {
  polygonCollider = GetComponent<eng::PolygonCollider2D>();
  if (polygonCollider) polygonCollider->SetUsedByComposite(true);
}

void CompositeToPolygonConverter::CacheComponents() { compositeCollider = GetComponent<eng::CompositeCollider2D>(); }

void CompositeToPolygonConverter::ClearPolygonColliders() {
  for (auto* polygon : gameObject()->GetComponents<eng::PolygonCollider2D>()) eng::DestroyImmediate(polygon);
}

void CompositeToPolygonConverter::DisableTileMapColliders() {
  for (auto* tiles : gameObject()->GetComponents<eng::TilemapCollider2D>()) tiles->SetEnabled(false);
}

void CompositeToPolygonConverter::ConvertToPolygonColliders() {
  // A second call does nothing, even if savedPaths has changed. The missing-composite return below
  // leaves the flag unset, so the call can be repeated after CacheComponents.
  if (isConverted) return;
  if (!compositeCollider) {
    eng::Debug::LogWarning("CompositeToPolygonConverter on " + gameObject()->name() + ": no composite collider cached",
                           this);
    return;
  }
  compositeCollider->SetEnabled(false);
  auto* polygon = gameObject()->AddComponent<eng::PolygonCollider2D>();
  // The count is set first so that each path index used below exists.
  polygon->SetPathCount(static_cast<int>(savedPaths.size()));
  for (size_t i = 0; i < savedPaths.size(); ++i) ApplyPathToCollider(*polygon, savedPaths[i], static_cast<int>(i));
  // The new polygon is the object's collision from now on, so it keeps its
  // own shape (a collider used by the composite would have none, and the
  // composite is off).
  polygonCollider = polygon;
  isConverted = true;
}

void CompositeToPolygonConverter::ApplyPathToCollider(eng::PolygonCollider2D& collider, const SavedPath& path,
                                                      int pathID) const {
  collider.SetPath(pathID, ProcessPoints(path.points, path.isClosed));
  if (enablePrecisionFix) {
    // With 3 decimal places this is 0.5 / 1000 = 0.0005. The offset belongs to the collider as a
    // whole; it is set rather than added, so repeating it for each path does not accumulate.
    float half = static_cast<float>(0.5 / std::pow(10.0, decimalPlaces));
    collider.SetOffset({half, half});
  }
}

std::vector<Vector2> CompositeToPolygonConverter::ProcessPoints(const std::vector<Vector2>& points,
                                                                bool isClosed) const {
  std::vector<Vector2> out;
  out.reserve(points.size() + 1);
  // With 3 places the unit is 1000: 0.1237 becomes 123.7, rounds to 124 and returns as 0.124.
  double unit = std::pow(10.0, decimalPlaces);
  auto round = [unit](float c) { return static_cast<float>(RoundHalfToEven(static_cast<double>(c) * unit) / unit); };
  for (Vector2 p : points) out.push_back(enablePrecisionFix ? Vector2{round(p.x), round(p.y)} : p);
  // Rounding can pull apart ends that counted as closed. At 3 places, (0.0004, 0.0004) and
  // (0.0006, 0.0006) become (0, 0) and (0.001, 0.001), about 0.0014 apart, so the first point is
  // added again.
  if (isClosed && !out.empty() && Vector2::Distance(out.front(), out.back()) > 0.001f) out.push_back(out.front());
  return out;
}

bool CompositeToPolygonConverter::IsPathClosed(const std::vector<Vector2>& path) {
  // A single point would be compared with itself and count as closed.
  if (path.size() < 2) return false;
  return Vector2::Distance(path.front(), path.back()) < 0.001f;
}

Vector3 CompositeToPolygonConverter::GetWorldPointFromPathPoint(Vector3 p) const {
  Vector3 scale = transform()->lossyScale();
  return transform()->TransformPoint({p.x / scale.x, p.y / scale.y, p.z / scale.z});
}

ENG_REGISTER(Game, "", CompositeToPolygonConverter, eng::Behaviour) {
  t.Field("enablePrecisionFix", &CompositeToPolygonConverter::enablePrecisionFix)
      .Field("decimalPlaces", &CompositeToPolygonConverter::decimalPlaces);
}
