#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace eng {
class CompositeCollider2D;
class PolygonCollider2D;
}  // namespace eng

// Level authoring: keeps a copy of a composite collider's outline paths (for
// example one built from tiles) and rebuilds them as one polygon collider,
// every point rounded to a few decimal places and the collider shifted by
// half a rounding unit, so the shape comes out the same on every platform.
// In play it only marks the object's polygon collider at first activation;
// the conversion is run by the authoring command (`--convert-composites`).
class CompositeToPolygonConverter : public eng::Behaviour {
  ENG_COMPONENT(CompositeToPolygonConverter)

 public:
  struct SavedPath {
    std::vector<eng::Vector2> points;  // in the composite's path coordinates
    bool isClosed = false;
  };

  std::vector<SavedPath> savedPaths;
  // Rounding of the points and shift of the collider (the fix for web builds).
  bool enablePrecisionFix = true;
  int32_t decimalPlaces = 3;  // 1 to 6

  void Awake() override;

  // Authoring operations; nothing in the running game calls them.
  void CacheComponents();
  void ClearPolygonColliders();
  void DisableTileMapColliders();
  void ConvertToPolygonColliders();
  void ApplyPathToCollider(eng::PolygonCollider2D& collider, const SavedPath& path, int pathID) const;
  std::vector<eng::Vector2> ProcessPoints(const std::vector<eng::Vector2>& points, bool isClosed) const;
  static bool IsPathClosed(const std::vector<eng::Vector2>& path);
  eng::Vector3 GetWorldPointFromPathPoint(eng::Vector3 p) const;

  eng::CompositeCollider2D* composite() const { return compositeCollider.get(); }
  bool converted() const { return isConverted; }

 private:
  eng::Ref<eng::CompositeCollider2D> compositeCollider;
  bool isConverted = false;
  eng::Ref<eng::PolygonCollider2D> polygonCollider;
};

// To the nearest integer, an exact half to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), whatever the floating-point rounding mode.
double RoundHalfToEven(double x);
