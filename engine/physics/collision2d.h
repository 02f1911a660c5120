#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/physics/handle.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point;   // world space, between the two surfaces
  Vector2 normal;  // unit, pointing from the other collider towards the receiver's
  float separation = 0;  // negative while the shapes overlap
};

// What a collision handler hears about: the other side (gameObject, collider,
// rigidbody) and the receiver's own side (otherCollider, otherRigidbody),
// as the engine names them. relativeVelocity is the receiver's body velocity
// minus the other body's, both taken before the solver changed them; static
// colliders count as not moving.
struct Collision2D {
  GameObject* gameObject() const;
  Transform* transform() const;
  Collider2D* collider() const;
  Collider2D* otherCollider() const;
  Rigidbody2D* rigidbody() const;
  Rigidbody2D* otherRigidbody() const;
  Vector2 relativeVelocity() const { return relativeVelocity_; }
  const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // A default point (zero) when i is out of range.
  ContactPoint2D GetContact(int i) const;

 private:
  friend class detail::PhysicsWorld;
  Ref<Collider2D> collider_, otherCollider_;
  Ref<Rigidbody2D> rigidbody_, otherRigidbody_;
  Vector2 relativeVelocity_;
  std::vector<ContactPoint2D> contacts_;
};

}  // namespace eng
