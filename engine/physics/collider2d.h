#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/physics/handle.h"
#include "engine/physics/physicsmaterial2d.h"

namespace eng {

class Rigidbody2D;

// A collision shape. It belongs to the nearest Rigidbody2D on its own object
// or an ancestor (compound shapes); without one it is static level geometry
// that still follows its transform when moved by hand. Offsets and sizes are
// in the object's local space, so the transform's scale applies.
class Collider2D : public Behaviour {
 public:
  Collider2D() = default;
  // Copies (Instantiate) start without a physics record: PhysicsLink does not copy.
  Collider2D(const Collider2D&) = default;
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  // Triggers report overlaps (OnTriggerEnter2D/Exit2D) and push nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  float density() const { return density_; }
  void SetDensity(float d);
  // The collider's own material, if any; else the body's; else the default.
  std::optional<PhysicsMaterial2D> sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> m);
  float friction() const;
  float bounciness() const;
  // Marks a collider whose shape a CompositeCollider2D on the object
  // replaces; it has no shape of its own then.
  bool usedByComposite() const { return usedByComposite_; }
  void SetUsedByComposite(bool on);

  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the shape (empty when it has no shape).
  Bounds bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = ~0) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine internals: writes the shape in the collider's own local space.
  virtual void BuildShapes(detail::ShapeSink& sink) const = 0;

 protected:
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  Vector2 offset_;
  bool isTrigger_ = false;
  bool usedByComposite_ = false;
  float density_ = 1.0f;
  std::optional<PhysicsMaterial2D> material_;
  detail::PhysicsLink<detail::ColliderRecord> record_;
};

class BoxCollider2D : public Collider2D {
  ENG_COMPONENT(BoxCollider2D)

 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) : size_(size) {}
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);
  // Rounds the corners; the box grows by this radius on every side.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r);
  void BuildShapes(detail::ShapeSink& sink) const override;

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
  ENG_COMPONENT(CircleCollider2D)

 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}
  float radius() const { return radius_; }
  void SetRadius(float r);
  void BuildShapes(detail::ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
  ENG_COMPONENT(CapsuleCollider2D)

 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vector2 size, CapsuleDirection2D dir) : size_(size), direction_(dir) {}
  // Whole width and height; the round ends sit on the long side.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D d);
  void BuildShapes(detail::ShapeSink& sink) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// Solid polygons, one per path (each path a simple polygon, convex or not;
// a path inside another adds to it rather than cutting a hole).
class PolygonCollider2D : public Collider2D {
  ENG_COMPONENT(PolygonCollider2D)

 public:
  PolygonCollider2D();  // a unit pentagon, like a fresh collider in an editor
  explicit PolygonCollider2D(std::vector<std::vector<Vector2>> paths) : paths_(std::move(paths)) {}
  int pathCount() const { return static_cast<int>(paths_.size()); }
  void SetPathCount(int n);
  std::vector<Vector2> GetPath(int index) const;
  void SetPath(int index, std::vector<Vector2> points);
  // Path 0.
  std::vector<Vector2> points() const { return GetPath(0); }
  void SetPoints(std::vector<Vector2> pts);
  int GetTotalPointCount() const;
  void BuildShapes(detail::ShapeSink& sink) const override;

 private:
  std::vector<std::vector<Vector2>> paths_;
};

// The merged outline of level geometry, given as paths. As outlines each path
// is a closed loop of two-sided edges (hollow: things bounce off both sides);
// as polygons each path is solid like a PolygonCollider2D.
class CompositeCollider2D : public Collider2D {
  ENG_COMPONENT(CompositeCollider2D)

 public:
  enum class GeometryType { Outlines = 0, Polygons = 1 };
  CompositeCollider2D() = default;
  explicit CompositeCollider2D(std::vector<std::vector<Vector2>> paths) : paths_(std::move(paths)) {}
  GeometryType geometryType() const { return geometryType_; }
  void SetGeometryType(GeometryType g);
  int pathCount() const { return static_cast<int>(paths_.size()); }
  int pointCount() const;
  int GetPathPointCount(int index) const;
  std::vector<Vector2> GetPath(int index) const;
  void SetPaths(std::vector<std::vector<Vector2>> paths);
  void BuildShapes(detail::ShapeSink& sink) const override;

 private:
  std::vector<std::vector<Vector2>> paths_;
  GeometryType geometryType_ = GeometryType::Outlines;
};

// Stands for the collision of a tile map. Its shape comes through a
// CompositeCollider2D on the same object; on its own it adds none.
class TilemapCollider2D : public Collider2D {
  ENG_COMPONENT(TilemapCollider2D)

 public:
  void BuildShapes(detail::ShapeSink&) const override {}
};

}  // namespace eng
