/*
 * Works out the local-space boxes of the capsule and terrain shapes, and registers the collider
 * types with the reflection registry under their base classes. Box, sphere and capsule also list
 * their fields there.
 */
#include "engine/physics3d/collider3d.h"

#include <algorithm>

#include "engine/reflection/typeregistry.h"

namespace eng {

Bounds CapsuleCollider::bounds() const {
  // The height never counts for less than the diameter: radius 0.5 with height 0.6 gives 1, the
  // box of a sphere.
  float along = std::max(height, 2 * radius);
  Vector3 size = Vector3::one() * (2 * radius);
  if (direction == 0) size.x = along;
  else if (direction == 2) size.z = along;
  else size.y = along;
  return {center, size};
}

Bounds TerrainCollider::bounds() const {
  if (!terrainData) return {};
  Bounds b;
  // The terrain starts at its own origin and extends by size, so the box is not centred on it.
  b.SetMinMax(Vector3::zero(), terrainData->size);
  return b;
}

ENG_REGISTER(Engine, "eng", Collider, Behaviour) {}
ENG_REGISTER(Engine, "eng", BoxCollider, Collider) {
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
ENG_REGISTER(Engine, "eng", SphereCollider, Collider) {
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
ENG_REGISTER(Engine, "eng", CapsuleCollider, Collider) {
  t.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}
ENG_REGISTER(Engine, "eng", MeshCollider, Collider) {}
ENG_REGISTER(Engine, "eng", TerrainCollider, Collider) {}
ENG_REGISTER(Engine, "eng", BoundsCollider, Collider) {}

}  // namespace eng
