/*
 * Boxes a mesh by growing from its first vertex, so the origin is not pulled in.
 */
#include "engine/physics3d/collidermesh.h"

namespace eng {

Bounds ColliderMesh::bounds() const {
  if (vertices.empty()) return {};
  Bounds b(vertices[0], Vector3::zero());
  for (const Vector3& v : vertices) b.Encapsulate(v);
  return b;
}

}  // namespace eng
