#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/physics3d/collidermesh.h"
#include "engine/physics3d/terraindata.h"

namespace eng {

// Collision shapes of 3D content, kept as plain data: the engine simulates
// no 3D physics. Scenes may still carry them (imported content, tools), and
// tools such as outline drawing read them. Sizes and centres are in the
// object's local space.
class Collider : public Behaviour {
 public:
  // The box around the shape in the object's local space.
  virtual Bounds bounds() const = 0;
};

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider)

 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  Bounds bounds() const override { return {center, size}; }
};

class SphereCollider : public Collider {
  ENG_COMPONENT(SphereCollider)

 public:
  Vector3 center;
  float radius = 0.5f;
  Bounds bounds() const override { return {center, Vector3::one() * (2 * radius)}; }
};

// A cylinder with round ends along one local axis: 0 x, 1 y, 2 z. The height
// counts the round ends.
class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider)

 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  Bounds bounds() const override;
};

class MeshCollider : public Collider {
  ENG_COMPONENT(MeshCollider)

 public:
  std::shared_ptr<const ColliderMesh> sharedMesh;
  Bounds bounds() const override { return sharedMesh ? sharedMesh->bounds() : Bounds{}; }
};

class TerrainCollider : public Collider {
  ENG_COMPONENT(TerrainCollider)

 public:
  std::shared_ptr<const TerrainData> terrainData;
  Bounds bounds() const override;
};

// A shape known only by its box, for kinds the engine has no data for.
class BoundsCollider : public Collider {
  ENG_COMPONENT(BoundsCollider)

 public:
  Bounds localBounds;
  Bounds bounds() const override { return localBounds; }
};

}  // namespace eng
