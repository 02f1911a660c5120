#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

namespace eng {

// Triangle geometry: vertex positions and, three per triangle, indices into
// them. Shared between the colliders that use it, so copies are cheap.
struct ColliderMesh {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;

  // The box around every vertex (empty at the origin without vertices).
  Bounds bounds() const;
};

}  // namespace eng
