#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/physics/handle.h"
#include "engine/physics/physicsmaterial2d.h"

namespace eng {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodyConstraints2D { None = 0, FreezeRotation = 4 };

// A simulated body. Colliders on its object and on its children (down to the
// next object with a body of its own) are its shapes. The body is simulated
// while its object is active; the transform follows the body after each
// fixed step, and a transform moved by hand moves the body before the next.
// Angles are in degrees, angular velocity in degrees per second.
class Rigidbody2D : public Component {
  ENG_COMPONENT(Rigidbody2D)

 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D t);
  // Kinematic bodies ignore forces and gravity and move only by velocity or
  // by hand; switching back to dynamic keeps the velocity.
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // False takes the body and its colliders out of the simulation entirely.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Mass is set directly (default 1) unless useAutoMass, when it follows
  // from the colliders' area and density.
  float mass() const;
  void SetMass(float m);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool on);
  float inertia() const;
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  RigidbodyConstraints2D constraints() const {
    return freezeRotation_ ? RigidbodyConstraints2D::FreezeRotation : RigidbodyConstraints2D::None;
  }
  void SetConstraints(RigidbodyConstraints2D c) { SetFreezeRotation(c == RigidbodyConstraints2D::FreezeRotation); }
  // Continuous bodies are swept against every other body within a step and
  // report the triggers they pass through (bullets, rockets).
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D m);
  // Used by colliders of this body that have no material of their own.
  std::optional<PhysicsMaterial2D> sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::optional<PhysicsMaterial2D> m);

  // The body's pose in the simulation (may lead the transform within a frame).
  Vector2 position() const;
  void SetPosition(Vector2 p);  // teleport
  float rotation() const;
  void SetRotation(float degrees);
  // Moves there during the next fixed step, pushing what is in the way
  // (kinematic movers); the body lands exactly on the point.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);
  Vector2 worldCenterOfMass() const;
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  // Force mode acts over the next fixed step; impulse mode changes the
  // momentum at once. Kinematic and static bodies ignore both.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();
  bool IsTouching(const Collider2D* other) const;
  int attachedColliderCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorld;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  bool simulated_ = true;
  bool useAutoMass_ = false;
  bool freezeRotation_ = false;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  std::optional<PhysicsMaterial2D> material_;
  // Kept while there is no simulated body (before the object wakes, while it
  // is inactive) and handed to the body when it is made.
  Vector2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  Vector2 pendingForce_, pendingImpulse_;
  float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
  detail::PhysicsLink<detail::BodyRecord> body_;
};

}  // namespace eng
