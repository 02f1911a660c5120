#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/physics/handle.h"

namespace eng {

class Rigidbody2D;

// Degrees, relative to the angle between the two bodies when the joint was made.
struct JointAngleLimits2D {
  float min = 0;
  float max = 359;
  constexpr bool operator==(const JointAngleLimits2D&) const = default;
};

struct JointMotor2D {
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;
};

// Pins the body on this object to a connected body (or to a fixed point in
// the world when there is none) so that they turn about one shared point.
// Needs a Rigidbody2D on the same object.
class HingeJoint2D : public Behaviour {
  ENG_COMPONENT(HingeJoint2D)

 public:
  HingeJoint2D() = default;
  // Copies (Instantiate) start without a physics record: PhysicsLink does not copy.
  HingeJoint2D(const HingeJoint2D&) = default;
  ~HingeJoint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const;
  void SetConnectedBody(Rigidbody2D* body);
  // In this object's local space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 a);
  // In the connected body's local space, or in world space without one. With
  // autoConfigureConnectedAnchor it is worked out from `anchor` when the joint
  // is made, so the two bodies stay where they are.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);

  // Current angle of this body relative to the connected one, in degrees,
  // measured from the angle when the joint was made.
  float jointAngle() const;
  float jointSpeed() const;
  // Angle between the bodies when the joint was made.
  float referenceAngle() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorld;
  void Changed();
  Ref<Rigidbody2D> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  bool useMotor_ = false;
  JointAngleLimits2D limits_;
  JointMotor2D motor_;
  detail::PhysicsLink<detail::JointRecord> record_;
};

}  // namespace eng
