#pragma once
// Points along a circle's arc, the outline of caps, hair, smiles and rings.
#include <cmath>
#include <vector>

#include "engine/math/vector2.h"

namespace art {

// n + 1 points from `fromDeg` to `toDeg` (degrees, counter-clockwise) on the
// circle of radius r around c.
inline std::vector<eng::Vector2> Arc(eng::Vector2 c, float r, float fromDeg, float toDeg, int n = 24) {
  constexpr float kPi = 3.14159265f;
  std::vector<eng::Vector2> pts;
  for (int i = 0; i <= n; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

}  // namespace art
