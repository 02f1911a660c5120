/*
 * Keeps a body's settings in its own fields and mirrors them to a Box2D body while it has a live
 * record in the physics world. Setters store the value and then pass it on; getters for moving
 * state prefer the live body and fall back to a field or the transform. The same calls therefore
 * work before the component is enabled and after it is disabled. Changes that affect mass,
 * colliders or move targets also notify PhysicsWorld. Angles are degrees here and radians in
 * Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/world.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

using detail::FromB2;
using detail::PhysicsWorld;
using detail::ToB2;

namespace {
// A record marked dead counts as no body even though the link is still set, so callers fall back
// to their stored values.
b2Body* BodyOf(const detail::PhysicsLink<detail::BodyRecord>& link) {
  return link && !link->dead ? link->body : nullptr;
}

// A push must see the mass the colliders give; build them first if needed.
b2Body* ReadyBody(const detail::PhysicsLink<detail::BodyRecord>& link) {
  // The body is looked up after the flush, so the caller gets the one that is valid once pending
  // work is done.
  if (link && link->massDirty)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
  return BodyOf(link);
}
}  // namespace

// The velocities are read through the getters because the source's fields hold only the last
// values set, while a live body has moved on. The body link and the pending pushes are not carried
// over, so a copy does not repeat forces meant for the original.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      detection_(o.detection_),
      simulated_(o.simulated_),
      useAutoMass_(o.useAutoMass_),
      freezeRotation_(o.freezeRotation_),
      mass_(o.mass_),
      gravityScale_(o.gravityScale_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      material_(o.material_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
  if (body_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() { OnDisable(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  if (type_ == t) return;
  type_ = t;
  if (b2Body* b = BodyOf(body_)) {
    b->SetType(t == RigidbodyType2D::Static      ? b2_staticBody
               : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                 : b2_dynamicBody);
    // Box2D recomputes the mass from the fixtures inside SetType, so ApplyMass has to come after
    // it.
    PhysicsWorld::Current()->ApplyMass(*body_.get());
    PhysicsWorld::Current()->BodiesChanged();
  }
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  if (b2Body* b = BodyOf(body_)) b->SetEnabled(on);
}

Vector2 Rigidbody2D::velocity() const {
  // The solver changes the velocity without touching velocity_, so the field serves only while
  // there is no body.
  if (b2Body* b = BodyOf(body_)) return FromB2(b->GetLinearVelocity());
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (b2Body* b = BodyOf(body_)) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = BodyOf(body_)) return b->GetAngularVelocity() * Mathf::Rad2Deg;
  return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (b2Body* b = BodyOf(body_)) b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

float Rigidbody2D::mass() const {
  PhysicsWorld* w = PhysicsWorld::Current();
  // PrepareQuery brings the mass up to date before it is read. The body is checked again after it,
  // so GetType and GetMass run only while the record still has a live one.
  if (b2Body* b = BodyOf(body_); b && w && w->PrepareQuery() && BodyOf(body_) && b->GetType() == b2_dynamicBody)
    return b->GetMass();
  // Without a dynamic body an automatic mass has nothing to be worked out from and reads as 0.
  return useAutoMass_ ? 0.0f : mass_;
}

void Rigidbody2D::SetMass(float m) {
  // Keeps the mass above zero: SetMass(0) stores 0.0001.
  mass_ = std::max(m, 1e-4f);
  if (body_) PhysicsWorld::Current()->MarkMassDirty(body_.get());
  // With automatic mass on, the value is only remembered for when that is switched off.
  if (b2Body* b = BodyOf(body_); b && !useAutoMass_) PhysicsWorld::Current()->ApplyMass(*body_.get());
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  useAutoMass_ = on;
  if (BodyOf(body_)) PhysicsWorld::Current()->ApplyMass(*body_.get());
}

float Rigidbody2D::inertia() const {
  if (b2Body* b = BodyOf(body_)) {
    b2Vec2 c = b->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; the parallel axis theorem moves it to the
    // centre of mass. With inertia 20, mass 2 and the centre at (3,0), the result is 20 - 2 * 9 =
    // 2.
    return b->GetInertia() - b->GetMass() * b2Dot(c, c);
  }
  return 0;
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (b2Body* b = BodyOf(body_)) b->SetGravityScale(s);
}

void Rigidbody2D::SetDrag(float d) {
  // Negative drag would speed the body up, so it is raised to 0, and the body gets the clamped
  // value.
  drag_ = std::max(0.0f, d);
  if (b2Body* b = BodyOf(body_)) b->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  if (b2Body* b = BodyOf(body_)) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (b2Body* b = BodyOf(body_)) {
    // Like SetType, this makes Box2D recompute the mass, so ApplyMass follows it.
    b->SetFixedRotation(on);
    PhysicsWorld::Current()->ApplyMass(*body_.get());
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) {
  detection_ = m;
  if (b2Body* b = BodyOf(body_)) {
    // Box2D sweeps a dynamic body against other dynamic bodies only when it is flagged as a
    // bullet.
    b->SetBullet(m == CollisionDetectionMode2D::Continuous);
    PhysicsWorld::Current()->BodiesChanged();
  }
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> m) {
  material_ = m;
  // The material takes effect through the colliders, so each of them is marked for an update.
  if (body_)
    for (detail::ColliderRecord* c : body_->colliders) PhysicsWorld::Current()->MarkDirty(c);
}

Vector2 Rigidbody2D::position() const {
  if (b2Body* b = BodyOf(body_)) return FromB2(b->GetPosition());
  return transform()->position();
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (b2Body* b = BodyOf(body_)) {
    // This jumps straight to the place and keeps the angle. SetTransform does not wake a sleeping
    // body, hence the explicit call after it.
    b->SetTransform(ToB2(p), b->GetAngle());
    b->SetAwake(true);
  } else {
    // The body is flat, so the object's own depth is read first and put back unchanged.
    Vector3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
  }
}

float Rigidbody2D::rotation() const {
  if (b2Body* b = BodyOf(body_)) return b->GetAngle() * Mathf::Rad2Deg;
  return transform()->eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (b2Body* b = BodyOf(body_)) {
    b->SetTransform(b->GetPosition(), degrees * Mathf::Deg2Rad);
    b->SetAwake(true);
  } else {
    transform()->SetRotation(Quaternion::Euler(0, 0, degrees));
  }
}

void Rigidbody2D::MovePosition(Vector2 p) {
  // Without a body there is no step to carry out the move, so the object is placed at once.
  if (!BodyOf(body_)) {
    SetPosition(p);
    return;
  }
  // Only notes the target; the body does not move during this call, and a second call replaces the
  // first target. MoveRotation keeps its own flag, so both can be pending together.
  body_->hasMoveTarget = true;
  body_->moveTarget = p;
  PhysicsWorld::Current()->NoteMover();
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!BodyOf(body_)) {
    SetRotation(degrees);
    return;
  }
  body_->hasMoveRotation = true;
  body_->moveRotation = degrees;
  PhysicsWorld::Current()->NoteMover();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (b2Body* b = BodyOf(body_)) return FromB2(b->GetWorldCenter());
  return transform()->position();
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  if (b2Body* b = BodyOf(body_)) return FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
  // Without a body the spin is left out, and every point reports the stored linear velocity.
  return velocity_;
}

// A force acts over the next step, while an impulse changes the velocity at once: 6 on a mass of 2
// adds 3. Without a body, pushes are summed by mode in the pending fields.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Static and kinematic bodies ignore pushes, and nothing is kept for a later change of type.
  if (type_ != RigidbodyType2D::Dynamic) return;
  if (b2Body* b = ReadyBody(body_)) {
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter(ToB2(force), true);
    else b->ApplyLinearImpulseToCenter(ToB2(force), true);
    return;
  }
  (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (type_ != RigidbodyType2D::Dynamic) return;
  if (b2Body* b = ReadyBody(body_)) {
    if (mode == ForceMode2D::Force) b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    return;
  }
  // Without a body there is no centre of mass to work out a turning effect from, so only the
  // linear part is kept.
  AddForce(force, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (type_ != RigidbodyType2D::Dynamic) return;
  if (b2Body* b = ReadyBody(body_)) {
    if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
    else b->ApplyAngularImpulse(torque, true);
    return;
  }
  (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
}

bool Rigidbody2D::IsAwake() const {
  b2Body* b = BodyOf(body_);
  return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* b = BodyOf(body_)) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (b2Body* b = BodyOf(body_)) b->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
  // True as soon as one of the body's colliders touches the other. Records whose owner is gone are
  // passed over.
  if (!body_ || !other) return false;
  for (detail::ColliderRecord* c : body_->colliders)
    if (c->owner && c->owner->IsTouching(other)) return true;
  return false;
}

int Rigidbody2D::attachedColliderCount() const {
  // Runs before body_ is tested, so that the count reflects changes still waiting to be applied.
  // Disabled colliders stay in the list and are filtered out below.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->PrepareQuery();
  if (!body_) return 0;
  return static_cast<int>(std::count_if(body_->colliders.begin(), body_->colliders.end(),
                                        [](const detail::ColliderRecord* c) { return c->enabled(); }));
}

// Reading "mass" here goes through mass(), so even a mere inspection can make the world apply
// pending changes.
ENG_REGISTER(Engine, "eng", Rigidbody2D, Component) {
  t.Property("velocity", [](const Rigidbody2D& r) { return r.velocity(); })
      .Property("isKinematic", [](const Rigidbody2D& r) { return r.isKinematic(); })
      .Property("gravityScale", [](const Rigidbody2D& r) { return r.gravityScale(); })
      .Property("mass", [](const Rigidbody2D& r) { return r.mass(); });
}

}  // namespace eng
