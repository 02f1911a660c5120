#pragma once
#include "engine/math/vector3.h"

namespace eng {

// A half-line in world space, e.g. from a camera through a screen point.
struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length, or zero

  constexpr Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
