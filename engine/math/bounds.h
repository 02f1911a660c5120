/*
 * Stores a box as centre and half size, derives its corners on demand for the containment and
 * overlap tests, and grows it by rewriting both fields through SetMinMax.
 */
#pragma once
#include <algorithm>

#include "engine/math/vector3.h"

namespace eng {

// An axis-aligned box given by its centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Needs lo <= hi on each axis; a swapped pair gives a negative extent, and Contains then fails
  // for every point.
  void SetMinMax(Vector3 lo, Vector3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Never shrinks: x from 0 to 2 with p.x = 5 becomes 0 to 5, so centre and extent are both 2.5.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // Boxes that merely touch count as intersecting.
  constexpr bool Intersects(const Bounds& b) const {
    Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace eng
