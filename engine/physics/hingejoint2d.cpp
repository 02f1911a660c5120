/*
 * Stores a hinge's settings and passes them to the physics world, whose record holds the Box2D
 * joint. Enabling adds the joint to the world; disabling or destroying the component removes it.
 * Setters write the field first and then mark the record dirty, while changes to an anchor or to
 * enableCollision also destroy the present joint. The angle and speed readings come from the live
 * joint and are 0 without one.
 */
#include "engine/physics/hingejoint2d.h"

#include "engine/core/gameobject.h"
#include "engine/math/mathf.h"
#include "engine/physics/world.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

using detail::PhysicsWorld;

HingeJoint2D::~HingeJoint2D() {
  if (record_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(this);
}

void HingeJoint2D::OnEnable() { PhysicsWorld::Get().AddJoint(this); }

void HingeJoint2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(this);
}

void HingeJoint2D::OnDestroy() { OnDisable(); }

// Without a record there is nothing to mark; the new values simply stay in the fields.
void HingeJoint2D::Changed() {
  if (record_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkJointDirty(record_.get());
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }
Rigidbody2D* HingeJoint2D::connectedBody() const { return connectedBody_.get(); }

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = Ref<Rigidbody2D>(body);
  Changed();
}
void HingeJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  // Moving an anchor means a new joint.
  if (record_ && record_->joint)
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
      w->world().DestroyJoint(record_->joint);
      // Cleared together with the joint, or jointAngle() and the other readings would use a
      // destroyed object.
      record_->joint = nullptr;
    }
  Changed();
}
void HingeJoint2D::SetConnectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // A connected anchor given by hand ends the automatic one, and this must be settled before
  // SetAnchor drops the old joint.
  autoConfigure_ = false;
  SetAnchor(anchor_);
}
void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
void HingeJoint2D::SetEnableCollision(bool on) {
  if (enableCollision_ == on) return;
  enableCollision_ = on;
  // Box2D takes this flag only when a joint is created, so the anchor is set to its own value just
  // to drop the joint.
  SetAnchor(anchor_);
}

void HingeJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  if (record_ && record_->joint) record_->joint->EnableLimit(on);
  Changed();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  Changed();
}
void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  Changed();
}
void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  Changed();
}

float HingeJoint2D::jointAngle() const {
  // Box2D measures angles in radians, the component in degrees.
  if (record_ && record_->joint) return record_->joint->GetJointAngle() * Mathf::Rad2Deg;
  return 0;
}
float HingeJoint2D::jointSpeed() const {
  if (record_ && record_->joint) return record_->joint->GetJointSpeed() * Mathf::Rad2Deg;
  return 0;
}
float HingeJoint2D::referenceAngle() const {
  if (record_ && record_->joint) return record_->joint->GetReferenceAngle() * Mathf::Rad2Deg;
  return 0;
}

ENG_REGISTER(Engine, "eng", HingeJoint2D, Behaviour) {
  t.Property("useLimits", [](const HingeJoint2D& j) { return j.useLimits(); })
      .Property("jointAngle", [](const HingeJoint2D& j) { return j.jointAngle(); });
}

}  // namespace eng
