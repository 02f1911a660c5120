#include "engine/physics/world.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace eng::detail {

namespace {

// Angle about z of a rotation (the 2D part of it), in radians.
float AngleOf(const Quaternion& q) {
  Vector3 r = q * Vector3::right();
  return std::atan2(r.y, r.x);
}

b2Vec2 Rotate(b2Vec2 v, float c, float s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

BodyRecord* BodyOf(const b2Body* b) {
  return reinterpret_cast<BodyRecord*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// ---- life of the world --------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)) {
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  b2BodyDef gd;
  ground_ = world_.CreateBody(&gd);
  ResetMatrix();
  current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (current_ == this) current_ = nullptr;
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
  for (auto& b : bodies_)
    if (b->owner) b->owner->body_.set(nullptr);
  for (auto& c : colliders_)
    if (c->owner) c->owner->record_.set(nullptr);
  for (auto& j : joints_)
    if (j->owner) j->owner->record_.set(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!current_) Runtime::Get().AddSubsystem(std::make_shared<PhysicsWorld>());
  return *current_;
}

// ---- layers -----------------------------------------------------------------------------

std::vector<std::pair<int, int>>& PhysicsWorld::DefaultIgnoredLayers() {
  static std::vector<std::pair<int, int>> pairs;
  return pairs;
}

void PhysicsWorld::SetDefaultIgnoredLayers(std::vector<std::pair<int, int>> pairs) {
  auto valid = [](int l) { return l >= 0 && l < Layers::Count; };
  std::erase_if(pairs, [&](const auto& p) {
    if (valid(p.first) && valid(p.second)) return false;
    Debug::LogError(Concat("Layer numbers must be between 0 and 31 (got ", p.first, " and ", p.second, ")."));
    return true;
  });
  DefaultIgnoredLayers() = std::move(pairs);
}

void PhysicsWorld::ResetMatrix() {
  matrix_.fill(0xffffffffu);
  for (auto [a, b] : DefaultIgnoredLayers()) {
    matrix_[static_cast<size_t>(a)] &= ~(1u << b);
    matrix_[static_cast<size_t>(b)] &= ~(1u << a);
  }
  refilterAll_ = true;
}

void PhysicsWorld::SetLayersIgnored(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
    Debug::LogError(Concat("Layer numbers must be between 0 and 31 (got ", a, " and ", b, ")."));
    return;
  }
  uint32_t before = matrix_[static_cast<size_t>(a)];
  if (ignore) {
    matrix_[static_cast<size_t>(a)] &= ~(1u << b);
    matrix_[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    matrix_[static_cast<size_t>(a)] |= 1u << b;
    matrix_[static_cast<size_t>(b)] |= 1u << a;
  }
  if (before != matrix_[static_cast<size_t>(a)]) refilterAll_ = true;
}

void PhysicsWorld::IgnorePair(const Collider2D* a, const Collider2D* b, bool ignore) {
  if (!a || !b || a == b || PairIgnored(a, b) == ignore) return;
  int ia = a->GetInstanceID(), ib = b->GetInstanceID();
  if (ignore) {
    ignored_[ia].push_back(ib);
    ignored_[ib].push_back(ia);
  } else {
    std::erase(ignored_[ia], ib);
    std::erase(ignored_[ib], ia);
  }
  for (const Collider2D* c : {a, b})
    if (ColliderRecord* r = c->record_.get())
      for (b2Fixture* f : r->fixtures) f->Refilter();
}

bool PhysicsWorld::PairIgnored(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || ignored_.empty()) return false;
  auto it = ignored_.find(a->GetInstanceID());
  if (it == ignored_.end()) return false;
  return std::find(it->second.begin(), it->second.end(), b->GetInstanceID()) != it->second.end();
}

void PhysicsWorld::ForgetIgnores(const Collider2D* c) {
  auto it = ignored_.find(c->GetInstanceID());
  if (it == ignored_.end()) return;
  for (int other : it->second)
    if (auto o = ignored_.find(other); o != ignored_.end()) {
      std::erase(o->second, c->GetInstanceID());
      if (o->second.empty()) ignored_.erase(o);
    }
  ignored_.erase(c->GetInstanceID());
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  ColliderRecord* a = RecordOf(fa);
  ColliderRecord* b = RecordOf(fb);
  if (!a || !b || a->dead || b->dead) return false;
  if (!LayersMeet(a->layer, b->layer)) return false;
  return ignored_.empty() || !PairIgnored(a->owner, b->owner);
}

// ---- bodies -------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::NewBody(b2BodyType type, Transform* t) {
  auto rec = std::make_unique<BodyRecord>();
  BodyRecord* r = rec.get();
  r->transform = t;
  Vector3 p = t->position();
  r->z = p.z;
  parentPose_.t = nullptr;
  Remember(*r);
  b2BodyDef def;
  def.type = type;
  def.position = b2Vec2(p.x, p.y);
  def.angle = AngleOf(t->rotation());
  def.userData.pointer = reinterpret_cast<uintptr_t>(r);
  r->body = world_.CreateBody(&def);
  r->writtenPosition = r->body->GetPosition();
  r->writtenAngle = r->body->GetAngle();
  bodies_.push_back(std::move(rec));
  return r;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (rb->body_) return;
  b2BodyType type = rb->type_ == RigidbodyType2D::Static      ? b2_staticBody
                    : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                              : b2_dynamicBody;
  BodyRecord* r = NewBody(type, rb->transform());
  r->owner = rb;
  rb->body_.set(r);
  b2Body* b = r->body;
  b->SetLinearVelocity(ToB2(rb->velocity_));
  b->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
  b->SetLinearDamping(rb->drag_);
  b->SetAngularDamping(rb->angularDrag_);
  b->SetGravityScale(rb->gravityScale_);
  b->SetFixedRotation(rb->freezeRotation_);
  b->SetBullet(rb->detection_ == CollisionDetectionMode2D::Continuous);
  if (!rb->simulated_) b->SetEnabled(false);
  // A usable mass at once (impulses right after creation); the colliders'
  // share of it follows when they are built.
  ApplyMass(*r, false);
  // Colliders below may have been static until now; joints may have waited for this body.
  MarkSubtreeDirty(rb->transform());
  for (auto& j : joints_)
    if (!j->dead && !j->joint) MarkJointDirty(j.get());
  writeOrderDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  BodyRecord* r = rb->body_.get();
  if (!r) return;
  if (r->body) {
    rb->velocity_ = FromB2(r->body->GetLinearVelocity());
    rb->angularVelocity_ = r->body->GetAngularVelocity() * Mathf::Rad2Deg;
  }
  rb->body_.set(nullptr);
  r->owner = nullptr;
  for (ColliderRecord* c : r->colliders) {
    c->body = nullptr;
    c->rigidbody.Reset();
    MarkDirty(c);  // re-homed on the next flush if it is still there
  }
  r->colliders.clear();
  Retire(r);
}

void PhysicsWorld::Retire(BodyRecord* r) {
  r->dead = true;
  dyingBodies_.push_back(r);
  writeOrderDirty_ = true;
  purgeNeeded_ = true;
  MaybePurge();
}

// Box2D objects go at once when nothing is walking the records; while the
// world steps, while contacts are dispatched and while records are being
// built they wait (their records stay as husks that queries and the contact
// filter skip).
void PhysicsWorld::MaybePurge() {
  if (purgeNeeded_ && !stepping_ && !dispatching_ && !flushing_) Purge();
}

void PhysicsWorld::MarkMassDirty(BodyRecord* r) {
  if (r->massDirty) return;
  r->massDirty = true;
  massDirty_.push_back(r);
}

void PhysicsWorld::ApplyMass(BodyRecord& r, bool applyPending) {
  r.massDirty = false;
  if (!applyPending) MarkMassDirty(&r);  // again once the colliders are built
  b2Body* b = r.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  if (r.owner && !r.owner->useAutoMass_) SetDirectMass(*b, r.owner->mass_);
  // Pushes given before the body existed act now that its mass is known.
  if (Rigidbody2D* rb = r.owner; rb && applyPending) {
    if (rb->pendingForce_ != Vector2::zero()) b->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
    if (rb->pendingImpulse_ != Vector2::zero()) b->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
    if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
    if (rb->pendingAngularImpulse_ != 0) b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    rb->pendingForce_ = rb->pendingImpulse_ = Vector2::zero();
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
  }
}

// The mass is set directly; the colliders' densities only place the centre
// of mass and spread the inertia.
void PhysicsWorld::SetDirectMass(b2Body& b, float mass) {
  b2MassData md;
  b.GetMassData(&md);
  float m = std::max(mass, 1e-4f);
  float c2 = b2Dot(md.center, md.center);
  float centralI = md.I - md.mass * c2;
  if (md.mass > 0) centralI *= m / md.mass;
  md.I = centralI + m * c2;
  md.mass = m;
  b.SetMassData(&md);
}

// ---- colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D* c) {
  if (c->record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  ColliderRecord* r = rec.get();
  r->owner = c;
  r->object = c->gameObject();
  r->ref = Ref<Collider2D>(c);
  r->order = c->GetInstanceID();
  r->layer = c->gameObject()->layer();
  c->record_.set(r);
  colliders_.push_back(std::move(rec));
  byOrderStale_ = true;
  MarkDirty(r);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  ColliderRecord* r = c->record_.get();
  if (!r) return;
  c->record_.set(nullptr);
  r->owner = nullptr;
  r->ref.Reset();
  r->dead = true;
  dyingColliders_.push_back(r);
  if (r->body) std::erase(r->body->colliders, r);
  if (r->body && r->body->owner) MarkMassDirty(r->body);
  purgeNeeded_ = true;
  MaybePurge();
}

void PhysicsWorld::MarkDirty(ColliderRecord* r) {
  if (r->dirty && std::find(dirtyColliders_.begin(), dirtyColliders_.end(), r) != dirtyColliders_.end()) return;
  r->dirty = true;
  dirtyColliders_.push_back(r);
}

void PhysicsWorld::MarkSubtreeDirty(Transform* t) {
  for (Collider2D* c : t->gameObject()->GetComponentsInChildren<Collider2D>())
    if (ColliderRecord* r = c->record_.get()) MarkDirty(r);
}

Rigidbody2D* PhysicsWorld::ResolveBody(const Collider2D* c) const {
  for (Transform* t = c->transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb->body_ ? rb : nullptr;
  return nullptr;
}

namespace {
// What rests on a shape must notice when the shape goes (a trapdoor removed
// under sleeping bodies); `only` limits it to the contacts of one fixture.
void WakeTouching(b2Body* body, const b2Fixture* only = nullptr) {
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
    if (!only || ce->contact->GetFixtureA() == only || ce->contact->GetFixtureB() == only) ce->other->SetAwake(true);
}
}  // namespace

void PhysicsWorld::DestroyFixtures(ColliderRecord& r) {
  for (b2Fixture* f : r.fixtures) {
    WakeTouching(f->GetBody(), f);
    f->GetBody()->DestroyFixture(f);
  }
  r.fixtures.clear();
}

void PhysicsWorld::BuildCollider(ColliderRecord& r) {
  r.dirty = false;
  Collider2D* c = r.owner;
  if (r.dead || !c) return;
  DestroyFixtures(r);
  if (r.body) {
    std::erase(r.body->colliders, &r);
    if (r.body->owner) MarkMassDirty(r.body);
    r.body = nullptr;
  }
  Rigidbody2D* rb = ResolveBody(c);
  BodyRecord* target;
  if (rb) {
    target = rb->body_.get();
    if (r.ownStatic) {
      r.ownStatic->staticFor = nullptr;
      Retire(r.ownStatic);
      r.ownStatic = nullptr;
    }
  } else {
    if (!r.ownStatic) {
      r.ownStatic = NewBody(b2_staticBody, c->transform());
      r.ownStatic->staticFor = &r;
    }
    target = r.ownStatic;
  }
  r.body = target;
  r.rigidbody = Ref<Rigidbody2D>(rb);
  target->colliders.push_back(&r);
  r.layer = c->gameObject()->layer();
  r.isTrigger = c->isTrigger();
  if (r.isTrigger) sensorLayers_ |= 1u << r.layer;
  if (rb) MarkMassDirty(target);
  if (c->usedByComposite()) return;

  ShapeSink sink;
  c->BuildShapes(sink);
  sink.polygons.reserve(sink.polygons.size() + sink.boxes.size());
  if (sink.circles.empty() && sink.boxes.empty() && sink.polygons.empty() && sink.loops.empty()) return;

  // Collider-local points to the body's frame, which is the pose of the
  // body's transform (it is pushed there before every step). A collider on
  // the body's own object needs only its scale: exact, and no detour
  // through world space.
  Transform* ct = c->transform();
  Transform* bt = target->transform;
  bool own = ct == bt;
  Vector3 ls = ct->lossyScale();
  Vector3 bp = own ? Vector3() : bt->position();
  float ba = own ? 0.0f : AngleOf(bt->rotation());
  float cs = std::cos(-ba), sn = std::sin(-ba);
  auto toBody = [&](Vector2 local) {
    if (own) return b2Vec2(local.x * ls.x, local.y * ls.y);
    Vector3 w = ct->TransformPoint(Vector3(local.x, local.y, 0));
    return Rotate(b2Vec2(w.x - bp.x, w.y - bp.y), cs, sn);
  };
  float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));

  b2FixtureDef fd;
  fd.friction = c->friction();
  fd.restitution = c->bounciness();
  fd.density = std::max(c->density(), 0.0f);
  fd.isSensor = c->isTrigger();
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  auto add = [&](const b2Shape& s) {
    fd.shape = &s;
    r.fixtures.push_back(target->body->CreateFixture(&fd));
  };

  for (const auto& circle : sink.circles) {
    float radius = circle.radius * radiusScale;
    if (!(radius > 1e-4f)) continue;
    b2CircleShape s;
    s.m_p = toBody(circle.center);
    s.m_radius = radius;
    add(s);
  }
  for (const auto& box : sink.boxes) {
    float hx = std::fabs(box.size.x * ls.x) * 0.5f, hy = std::fabs(box.size.y * ls.y) * 0.5f;
    float radius = std::max(0.0f, box.radius * radiusScale);
    if (own) {
      if (!(hx > b2_linearSlop && hy > b2_linearSlop)) continue;
      b2PolygonShape s;
      if (box.center == Vector2::zero()) s.SetAsBox(hx, hy);
      else s.SetAsBox(hx, hy, toBody(box.center), 0);
      s.m_radius = b2_polygonRadius + radius;
      add(s);
    } else {
      float x0 = box.center.x - std::fabs(box.size.x) * 0.5f, x1 = box.center.x + std::fabs(box.size.x) * 0.5f;
      float y0 = box.center.y - std::fabs(box.size.y) * 0.5f, y1 = box.center.y + std::fabs(box.size.y) * 0.5f;
      sink.polygons.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, box.radius});
    }
  }
  for (const auto& poly : sink.polygons) {
    std::vector<Vector2> pts;
    pts.reserve(poly.points.size());
    for (Vector2 p : poly.points) pts.push_back(FromB2(toBody(p)));
    for (const auto& piece : ConvexPieces(pts, b2_linearSlop)) {
      std::array<b2Vec2, b2_maxPolygonVertices> v;
      for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
      b2PolygonShape s;
      s.Set(v.data(), static_cast<int32>(piece.size()));
      s.m_radius = b2_polygonRadius + std::max(0.0f, poly.radius * radiusScale);
      add(s);
    }
  }
  for (const auto& loop : sink.loops) {
    std::vector<b2Vec2> pts;
    for (Vector2 p : loop) {
      b2Vec2 q = toBody(p);
      if (pts.empty() || b2DistanceSquared(pts.back(), q) > b2_linearSlop * b2_linearSlop) pts.push_back(q);
    }
    while (pts.size() > 2 && b2DistanceSquared(pts.back(), pts.front()) <= b2_linearSlop * b2_linearSlop)
      pts.pop_back();
    if (pts.size() < 2) continue;
    size_t n = pts.size() == 2 ? 1 : pts.size();
    for (size_t i = 0; i < n; ++i) {
      b2EdgeShape s;
      s.SetTwoSided(pts[i], pts[(i + 1) % pts.size()]);
      add(s);
    }
  }
}

// ---- joints -----------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint2D* j) {
  if (j->record_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->owner = j;
  j->record_.set(rec.get());
  JointRecord* r = rec.get();
  joints_.push_back(std::move(rec));
  MarkJointDirty(r);
}

void PhysicsWorld::RemoveJoint(HingeJoint2D* j) {
  JointRecord* r = j->record_.get();
  if (!r) return;
  j->record_.set(nullptr);
  r->owner = nullptr;
  r->dead = true;
  dyingJoints_.push_back(r);
  purgeNeeded_ = true;
  MaybePurge();
}

void PhysicsWorld::MarkJointDirty(JointRecord* r) {
  if (r->dirty && std::find(dirtyJoints_.begin(), dirtyJoints_.end(), r) != dirtyJoints_.end()) return;
  r->dirty = true;
  dirtyJoints_.push_back(r);
}

void PhysicsWorld::DestroyJoint(JointRecord& r) {
  if (r.joint) world_.DestroyJoint(r.joint);
  r.joint = nullptr;
  r.bodyA = r.bodyB = nullptr;
}

void PhysicsWorld::BuildJoint(JointRecord& r) {
  r.dirty = false;
  HingeJoint2D* j = r.owner;
  if (r.dead || !j) return;
  Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
  BodyRecord* ob = own ? own->body_.get() : nullptr;
  Rigidbody2D* cb = j->connectedBody_.get();
  BodyRecord* cr = cb ? cb->body_.get() : nullptr;
  b2Body* bodyB = ob ? ob->body : nullptr;
  b2Body* bodyA = j->connectedBody_.WasSet() ? (cr ? cr->body : nullptr) : ground_;
  if (!bodyA || !bodyB || bodyA == bodyB) {
    DestroyJoint(r);  // waits for its bodies
    return;
  }
  if (r.joint && (r.bodyA != bodyA || r.bodyB != bodyB)) DestroyJoint(r);
  JointAngleLimits2D lim = j->limits_;
  float lo = std::min(lim.min, lim.max) * Mathf::Deg2Rad;
  float hi = std::max(lim.min, lim.max) * Mathf::Deg2Rad;
  if (r.joint) {
    r.joint->SetLimits(lo, hi);
    r.joint->EnableLimit(j->useLimits_);
    r.joint->SetMotorSpeed(j->motor_.motorSpeed * Mathf::Deg2Rad);
    r.joint->SetMaxMotorTorque(j->motor_.maxMotorTorque);
    r.joint->EnableMotor(j->useMotor_);
    return;
  }
  // Frames come from the transforms: bodies have just been pushed to them.
  auto frameOf = [](Transform* t, b2Vec2& p, float& a) {
    Vector3 wp = t->position();
    p = b2Vec2(wp.x, wp.y);
    a = AngleOf(t->rotation());
  };
  auto toLocal = [](b2Vec2 world, b2Vec2 p, float a) {
    return Rotate(world - p, std::cos(-a), std::sin(-a));
  };
  b2Vec2 pB, pA(0, 0);
  float aB, aA = 0;
  frameOf(own->transform(), pB, aB);
  if (cb) frameOf(cb->transform(), pA, aA);
  Vector3 wa = j->transform()->TransformPoint(Vector3(j->anchor_.x, j->anchor_.y, 0));
  b2Vec2 worldAnchor(wa.x, wa.y);
  b2RevoluteJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorB = toLocal(worldAnchor, pB, aB);
  if (j->autoConfigure_) {
    def.localAnchorA = toLocal(worldAnchor, pA, aA);
    j->connectedAnchor_ = cb ? Vector2(cb->transform()->InverseTransformPoint(wa)) : Vector2(wa);
  } else if (cb) {
    Vector3 w = cb->transform()->TransformPoint(Vector3(j->connectedAnchor_.x, j->connectedAnchor_.y, 0));
    def.localAnchorA = toLocal(b2Vec2(w.x, w.y), pA, aA);
  } else {
    def.localAnchorA = ToB2(j->connectedAnchor_);
  }
  def.referenceAngle = aB - aA;
  def.enableLimit = j->useLimits_;
  def.lowerAngle = lo;
  def.upperAngle = hi;
  def.enableMotor = j->useMotor_;
  def.motorSpeed = j->motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = j->motor_.maxMotorTorque;
  def.collideConnected = j->enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  r.joint = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
  r.bodyA = bodyA;
  r.bodyB = bodyB;
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  auto* r = reinterpret_cast<JointRecord*>(joint->GetUserData().pointer);
  if (!r) return;
  r->joint = nullptr;
  r->bodyA = r->bodyB = nullptr;
  if (!r->dead) MarkJointDirty(r);
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
  ColliderRecord* r = RecordOf(fixture);
  if (!r) return;
  std::erase(r->fixtures, fixture);
  if (!r->dead) MarkDirty(r);
}

// ---- upkeep -----------------------------------------------------------------------------------

// Joints first, then colliders, then bodies, each kind in the order of its
// list. Most purges follow one removal (the end of a frame removes its
// objects component by component), so the records that died are known and
// nothing is walked; when more than one of a kind died, the list is.
void PhysicsWorld::Purge() {
  purgeNeeded_ = false;
  auto each = [](auto& dying, auto& all, auto&& f) {
    if (dying.size() <= 1) {
      for (auto* r : dying) f(*r);
    } else {
      for (auto& r : all)
        if (r->dead) f(*r);
    }
    dying.clear();
  };
  each(dyingJoints_, joints_, [&](JointRecord& j) { DestroyJoint(j); });
  each(dyingColliders_, colliders_, [&](ColliderRecord& c) {
    DestroyFixtures(c);
    if (c.ownStatic) {
      c.ownStatic->staticFor = nullptr;
      c.ownStatic->dead = true;
      dyingBodies_.push_back(c.ownStatic);
      c.ownStatic = nullptr;
    }
  });
  // Destroying a body ends its contacts (exit events) and says goodbye to its
  // fixtures and joints; the records those point at are still alive here.
  each(dyingBodies_, bodies_, [&](BodyRecord& b) {
    if (!b.body) return;
    WakeTouching(b.body);
    world_.DestroyBody(b.body);
    b.body = nullptr;
  });
  husks_ = true;
  writeOrderDirty_ = true;
}

// Purged records leave the lists at the next flush, all in one pass.
void PhysicsWorld::DropHusks() {
  husks_ = false;
  byOrder_.clear();
  byOrderStale_ = true;
  std::erase_if(joints_, [&](const std::unique_ptr<JointRecord>& j) {
    if (!j->dead) return false;
    std::erase(dirtyJoints_, j.get());
    return true;
  });
  std::erase_if(colliders_, [&](const std::unique_ptr<ColliderRecord>& c) {
    if (!c->dead) return false;
    std::erase(dirtyColliders_, c.get());
    return true;
  });
  std::erase_if(massDirty_, [](const BodyRecord* b) { return b->dead; });
  std::erase_if(bodies_, [](const std::unique_ptr<BodyRecord>& b) { return b->dead; });
}

void PhysicsWorld::Flush() {
  if (stepping_ || flushing_) return;
  MaybePurge();
  if (husks_ && !purgeNeeded_ && !dispatching_) DropHusks();
  flushing_ = true;
  // Layers and the matrix first: fixtures built below are filtered afresh.
  // A record takes its object's layer when it is made, so only a layer set
  // since the last look can differ.
  if (refilterAll_ || seenLayerWrites_ != GameObject::layerWrites()) {
    seenLayerWrites_ = GameObject::layerWrites();
    for (auto& c : colliders_) {
      if (c->dead) continue;
      int layer = c->object->layer();
      if (layer != c->layer || refilterAll_) {
        c->layer = layer;
        byOrderStale_ = true;  // the count per layer with it
        if (c->isTrigger) sensorLayers_ |= 1u << layer;
        for (b2Fixture* f : c->fixtures) f->Refilter();
      }
    }
  }
  refilterAll_ = false;
  // Building may dirty more (a static body retired, goodbyes); loop until settled.
  for (int round = 0; round < 4 && !dirtyColliders_.empty(); ++round) {
    auto list = std::move(dirtyColliders_);
    dirtyColliders_.clear();
    for (ColliderRecord* r : list)
      if (r->dirty) BuildCollider(*r);
  }
  if (!massDirty_.empty()) {
    auto list = std::move(massDirty_);
    massDirty_.clear();
    for (BodyRecord* b : list)
      if (b->massDirty && !b->dead && b->owner) ApplyMass(*b);
  }
  if (!dirtyJoints_.empty()) {
    auto list = std::move(dirtyJoints_);
    dirtyJoints_.clear();
    for (JointRecord* r : list)
      if (r->dirty) BuildJoint(*r);
  }
  if (writeOrderDirty_) {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& b : bodies_)
      if (!b->dead && b->owner && b->body) {
        b->depth = DepthOf(b->transform);
        writeOrder_.push_back(b.get());
      }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    continuous_.clear();
    for (BodyRecord* b : writeOrder_)
      if (b->body->IsBullet() && b->body->GetType() == b2_dynamicBody) continuous_.push_back(b);
  }
  flushing_ = false;
  if (purgeNeeded_ && !dispatching_) {
    Purge();
    Flush();  // goodbyes from the purge may have dirtied records
  }
}

const PhysicsWorld::ParentPose& PhysicsWorld::PoseOf(Transform* parent) {
  if (parentPose_.t != parent) {
    parentPose_.t = parent;
    parentPose_.position = parent->position();
    parentPose_.rotation = parent->rotation();
  }
  return parentPose_;
}

bool PhysicsWorld::Unchanged(const BodyRecord& r) {
  const Transform* t = r.transform;
  Transform* p = t->parent();
  if (p != r.seenParent || !(t->localPosition() == r.seenLocalPosition) || !(t->localRotation() == r.seenLocalRotation))
    return false;
  if (!p) return true;
  const ParentPose& pp = PoseOf(p);
  return pp.position == r.seenParentPosition && pp.rotation == r.seenParentRotation;
}

void PhysicsWorld::Remember(BodyRecord& r) {
  Transform* t = r.transform;
  r.seenLocalPosition = t->localPosition();
  r.seenLocalRotation = t->localRotation();
  r.seenParent = t->parent();
  if (r.seenParent) {
    const ParentPose& pp = PoseOf(r.seenParent);
    r.seenParentPosition = pp.position;
    r.seenParentRotation = pp.rotation;
  }
}

void PhysicsWorld::PushTransforms() {
  // Nothing moved by hand since the last push: every body still matches.
  if (stepping_ || pushedPoses_ == Transform::poseVersion()) return;
  parentPose_.t = nullptr;
  for (auto& rec : bodies_) {
    BodyRecord& r = *rec;
    // Only a body whose transform chain was written since can be out of step
    // (effects made between two queries of a blast move nothing with a body).
    if (r.dead || !r.body || !r.transform->MovedSince(pushedPoses_) || Unchanged(r)) continue;
    if (r.transform->parent() != r.seenParent) writeOrderDirty_ = true;  // parents write back first
    Vector3 p = r.transform->position();
    float a = AngleOf(r.transform->rotation());
    r.z = p.z;
    Remember(r);
    r.body->SetTransform(b2Vec2(p.x, p.y), a);
    r.writtenPosition = r.body->GetPosition();
    r.writtenAngle = r.body->GetAngle();
    if (r.body->GetType() == b2_staticBody || r.body->GetType() == b2_kinematicBody) {
      // Whatever rests on a moved fixed body must notice it has gone.
      for (b2ContactEdge* ce = r.body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
  }
  pushedPoses_ = Transform::poseVersion();
}

bool PhysicsWorld::PrepareQuery() {
  if (stepping_) return false;
  PushTransforms();
  Flush();
  return true;
}

void PhysicsWorld::PullTransforms() {
  bool anyWritten = false;
  parentPose_.t = nullptr;
  for (BodyRecord* r : writeOrder_) {
    if (r->dead || !r->body || !r->owner) continue;
    b2Vec2 p = r->body->GetPosition();
    float a = r->body->GetAngle();
    bool moved = p.x != r->writtenPosition.x || p.y != r->writtenPosition.y || a != r->writtenAngle;
    // A parent written above may have carried this transform along.
    if (!moved && (!anyWritten || r->depth == 0 || Unchanged(*r))) continue;
    Transform* t = r->transform;
    // The half-angle rotation from the body's cosine and sine (no trig).
    const b2Rot& rot = r->body->GetTransform().q;
    float hs = std::sqrt(std::max(0.0f, 0.5f * (1 - rot.c)));
    Quaternion q{0, 0, rot.s < 0 ? -hs : hs, std::sqrt(std::max(0.0f, 0.5f * (1 + rot.c)))};
    if (!t->parent()) {
      t->SetLocalPosition(Vector3(p.x, p.y, r->z));
      t->SetLocalRotation(q);
    } else {
      t->SetPosition(Vector3(p.x, p.y, r->z));
      t->SetRotation(q);
    }
    if (t->childCount() > 0) parentPose_.t = nullptr;  // its children's parent pose changed
    Remember(*r);
    r->writtenPosition = p;
    r->writtenAngle = a;
    anyWritten = true;
  }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (insideStep_ || !(dt > 0) || !fault_.empty()) return;
  insideStep_ = true;
  PushTransforms();
  Flush();
  bool movers = std::exchange(movers_, false);
  if (movers)
    for (BodyRecord* r : writeOrder_) {
      if (!r->hasMoveTarget && !r->hasMoveRotation) continue;
      b2Body* b = r->body;
      r->savedVelocity = b->GetLinearVelocity();
      r->savedAngularVelocity = b->GetAngularVelocity();
      if (r->hasMoveTarget) b->SetLinearVelocity((1.0f / dt) * (ToB2(r->moveTarget) - b->GetPosition()));
      if (r->hasMoveRotation) b->SetAngularVelocity((r->moveRotation * Mathf::Deg2Rad - b->GetAngle()) / dt);
      b->SetAwake(true);
    }
  for (BodyRecord* r : continuous_) {
    r->stepStart = r->body->GetTransform();
    r->waypoints.clear();
  }
  seenPairs_.clear();
  stepExits_.clear();
  std::swap(entries_, lastEntries_);
  entries_.clear();
  stepping_ = true;
  auto started = std::chrono::steady_clock::now();
  world_.Step(dt, velocityIterations, positionIterations);
  stepping_ = false;
  CheckStep(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  ++stepCount_;
  for (BodyRecord* r : writeOrder_) {
    if (!movers) break;
    if (!r->hasMoveTarget && !r->hasMoveRotation) continue;
    b2Body* b = r->body;
    b2Vec2 p = r->hasMoveTarget ? ToB2(r->moveTarget) : b->GetPosition();
    float a = r->hasMoveRotation ? r->moveRotation * Mathf::Deg2Rad : b->GetAngle();
    b->SetTransform(p, a);
    b->SetLinearVelocity(r->savedVelocity);
    b->SetAngularVelocity(r->savedAngularVelocity);
    r->hasMoveTarget = r->hasMoveRotation = false;
  }
  SweepContinuous();
  PullTransforms();
  Dispatch();
  MaybePurge();
  insideStep_ = false;
}

// A body gone non-finite is put back where it was last written and stopped,
// so nothing downstream reads the bad numbers; the fault is reported once.
void PhysicsWorld::CheckStep(double seconds) {
  for (BodyRecord* r : writeOrder_) {
    if (r->dead || !r->body) continue;
    b2Vec2 p = r->body->GetPosition(), v = r->body->GetLinearVelocity();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r->body->GetAngle()) && std::isfinite(v.x) &&
        std::isfinite(v.y) && std::isfinite(r->body->GetAngularVelocity()))
      continue;
    r->body->SetTransform(r->writtenPosition, r->writtenAngle);
    r->body->SetLinearVelocity(b2Vec2(0, 0));
    r->body->SetAngularVelocity(0);
    if (fault_.empty()) {
      std::string name = r->transform ? r->transform->gameObject()->name() : std::string("a body");
      fault_ = "Physics: '" + name + "' reached a non-finite position or velocity; it was stopped";
      faultKind_ = Physics2D::Fault::NonFinite;
    }
  }
  if (seconds <= stepBudgetSeconds || !fault_.empty()) return;
  faultKind_ = Physics2D::Fault::SlowStep;
  fault_ = Concat("Physics: one step took ", std::round(seconds * 100) / 100, " s, over the budget of ",
                    stepBudgetSeconds, " s");
}

void PhysicsWorld::BeforeUpdate() {
  if (fault_.empty()) return;
  std::string why = std::exchange(fault_, {});
  if (faultHandler) faultHandler(faultKind_, why);
  else Debug::LogError(why);
}

// ---- contacts ---------------------------------------------------------------------------------

void PhysicsWorld::RecordEvent(ContactEvent::Kind kind, b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  ColliderRecord* ra = RecordOf(fa);
  ColliderRecord* rb = RecordOf(fb);
  if (!ra || !rb) return;
  ContactEvent& e = events_.emplace_back();
  e.kind = kind;
  e.a = ra->ref;
  e.b = rb->ref;
  e.bodyA = ra->rigidbody;
  e.bodyB = rb->rigidbody;
  e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
  e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
  e.startA = FromB2(fa->GetBody()->GetPosition());
  e.startB = FromB2(fb->GetBody()->GetPosition());
  if (kind == ContactEvent::Kind::TriggerEnter && stepping_)
    for (const Entry& en : lastEntries_) {
      if (en.mover == ra && en.other == rb) e.startA = FromB2(en.at);
      if (en.mover == rb && en.other == ra) e.startB = FromB2(en.at);
    }
  if (kind == ContactEvent::Kind::CollisionEnter) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    for (int i = 0; i < n; ++i) e.points.push_back({FromB2(wm.points[i]), FromB2(-wm.normal), wm.separations[i]});
  }
}

bool PhysicsWorld::CountTouch(const ColliderPair& pair, int delta) {
  auto it = touching_.try_emplace(pair, 0).first;
  int before = it->second;
  it->second = std::max(0, before + delta);
  if (it->second == 0) touching_.erase(it);
  bool changed = delta > 0 ? before == 0 : before == 1;
  if (changed && stepping_) seenPairs_.push_back(pair);
  return changed;
}

bool PhysicsWorld::Resumed(const ColliderPair& pair) {
  if (!stepping_) return false;
  auto it = std::find_if(stepExits_.begin(), stepExits_.end(), [&](const auto& x) { return x.first == pair; });
  if (it == stepExits_.end()) return false;
  events_[it->second].withdrawn = true;
  stepExits_.erase(it);
  return true;
}

void PhysicsWorld::BeginContact(b2Contact* c) {
  bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
  ColliderRecord* ra = RecordOf(c->GetFixtureA());
  ColliderRecord* rb = RecordOf(c->GetFixtureB());
  if (ra && rb && CountTouch({ra, rb}, +1) && !Resumed({ra, rb}))
    RecordEvent(trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, c);
  if (trigger || !stepping_) return;
  // A continuous body that starts touching inside the step has been moved to
  // the moment of impact: its path bends there. Remember the pose.
  for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
    if (!b->IsBullet()) continue;
    BodyRecord* r = BodyOf(b);
    if (r && r->waypoints.size() < 16) r->waypoints.push_back(b->GetTransform());
  }
}

void PhysicsWorld::EndContact(b2Contact* c) {
  bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
  ColliderRecord* ra = RecordOf(c->GetFixtureA());
  ColliderRecord* rb = RecordOf(c->GetFixtureB());
  if (!ra || !rb || !CountTouch({ra, rb}, -1)) return;
  if (stepping_) stepExits_.emplace_back(ColliderPair(ra, rb), events_.size());
  RecordEvent(trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit, c);
}

namespace {

// When a shape moving from one pose to the next first touches a still one.
b2TOIOutput MovingImpact(const b2Shape* still, int32 stillChild, const b2Transform& at, const b2Shape* moving,
                         int32 movingChild, const b2Transform& from, const b2Transform& to) {
  b2TOIInput in;
  in.proxyA.Set(still, stillChild);
  in.proxyB.Set(moving, movingChild);
  in.sweepA = {b2Vec2(0, 0), at.p, at.p, at.q.GetAngle(), at.q.GetAngle(), 0};
  in.sweepB = {b2Vec2(0, 0), from.p, to.p, from.q.GetAngle(), to.q.GetAngle(), 0};
  in.tMax = 1.0f;
  b2TOIOutput out;
  b2TimeOfImpact(&out, &in);
  return out;
}

}  // namespace

// Box2D does not sweep sensors: a fast body can cross a thin trigger (or
// carry its own trigger across a thin body) between two steps and neither
// side hears of it. Each continuous body's path through the step is cast
// against the fixtures near it; a crossing that Box2D saw no contact for is
// reported as an overlap that began and ended within the step.
void PhysicsWorld::SweepContinuous() {
  reported_.clear();
  for (BodyRecord* r : continuous_) {
    if (r->dead || !r->body || !r->body->IsEnabled()) continue;
    b2Body* body = r->body;
    path_.clear();
    path_.push_back(r->stepStart);
    path_.insert(path_.end(), r->waypoints.begin(), r->waypoints.end());
    path_.push_back(body->GetTransform());
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      ColliderRecord* fr = RecordOf(f);
      if (!fr) continue;
      // A solid collider only matters against triggers it can meet.
      if (!f->IsSensor() && (LayerMask(fr->layer) & sensorLayers_) == 0) continue;
      const b2Shape* shape = f->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB box;
        shape->ComputeAABB(&box, path_.front(), child);
        for (size_t k = 1; k < path_.size(); ++k) {
          b2AABB more;
          shape->ComputeAABB(&more, path_[k], child);
          box.Combine(more);
        }
        near_.clear();
        struct Query : b2QueryCallback {
          std::vector<b2Fixture*>* out;
          bool ReportFixture(b2Fixture* g) override {
            out->push_back(g);
            return true;
          }
        } q;
        q.out = &near_;
        world_.QueryAABB(&q, box);
        for (b2Fixture* g : near_) {
          b2Body* other = g->GetBody();
          if (other == body || !other->IsEnabled()) continue;
          if (!f->IsSensor() && !g->IsSensor()) continue;
          if (!ShouldCollide(f, g)) continue;
          const b2Transform& xg = other->GetTransform();
          const b2Shape* gs = g->GetShape();
          // Colliders already touching through any of their fixtures, or
          // heard beginning or ending this step, need no report.
          ColliderPair pair(fr, RecordOf(g));
          if (PairTouching(pair)) continue;
          if (std::find(seenPairs_.begin(), seenPairs_.end(), pair) != seenPairs_.end()) continue;
          if (std::find(reported_.begin(), reported_.end(), pair) != reported_.end()) continue;
          bool hit = false, inside = false;
          for (int32 gc = 0; gc < gs->GetChildCount() && !hit; ++gc) {
            b2AABB gbox;
            gs->ComputeAABB(&gbox, xg, gc);
            if (!b2TestOverlap(box, gbox)) continue;  // the broad phase boxes are padded
            for (size_t k = 0; k + 1 < path_.size() && !hit; ++k) {
              if (shape->GetType() == b2Shape::e_circle) {
                // A moving circle sweeps a capsule: one distance query.
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                b2Vec2 ends[2] = {b2Mul(path_[k], circle->m_p), b2Mul(path_[k + 1], circle->m_p)};
                b2DistanceInput din;
                din.proxyA.Set(gs, gc);
                din.proxyB.m_vertices = ends;
                din.proxyB.m_count = b2DistanceSquared(ends[0], ends[1]) > 0 ? 2 : 1;
                din.proxyB.m_radius = circle->m_radius;
                din.transformA = xg;
                din.transformB.SetIdentity();
                din.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput dout;
                b2Distance(&dout, &cache, &din);
                hit = dout.distance < circle->m_radius + gs->m_radius;
                continue;
              }
              b2TOIOutput out = MovingImpact(gs, gc, xg, shape, child, path_[k], path_[k + 1]);
              hit = out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped ||
                    out.state == b2TOIOutput::e_failed;
            }
            // Still overlapping at the end: the next step's contact reports it.
            inside = hit && b2TestOverlap(shape, child, gs, gc, path_.back(), xg);
          }
          if (hit) AddCrossing({fr, RecordOf(g), other, EntryPosition(shape, child, g), inside});
        }
      }
    }
    ReportCrossings(body);
  }
}

void PhysicsWorld::AddCrossing(const Crossing& c) {
  ColliderPair pair(c.mover, c.other);
  for (Crossing& k : crossings_) {
    if (ColliderPair(k.mover, k.other) != pair) continue;
    bool inside = k.inside || c.inside;
    if (c.entry.along < k.entry.along) k = c;
    k.inside = inside;
    return;
  }
  crossings_.push_back(c);
}

// One report per pair of colliders however many of their fixtures the path
// met: an overlap still going on is left to the next step's contact, from
// where the path first met the pair; one that began and ended inside the
// step is reported now.
void PhysicsWorld::ReportCrossings(b2Body* body) {
  for (const Crossing& c : crossings_) {
    if (c.inside) {
      entries_.push_back({c.mover, c.other, c.entry.at});
      continue;
    }
    reported_.emplace_back(c.mover, c.other);
    for (auto kind : {ContactEvent::Kind::TriggerEnter, ContactEvent::Kind::TriggerExit}) {
      ContactEvent& e = events_.emplace_back();
      e.kind = kind;
      e.a = c.mover->ref;
      e.b = c.other->ref;
      e.bodyA = c.mover->rigidbody;
      e.bodyB = c.other->rigidbody;
      e.velocityA = FromB2(body->GetLinearVelocity());
      e.velocityB = FromB2(c.otherBody->GetLinearVelocity());
      e.startA = FromB2(c.entry.at);
      e.startB = FromB2(c.otherBody->GetPosition());
    }
  }
  crossings_.clear();
}

PhysicsWorld::PathPoint PhysicsWorld::EntryPosition(const b2Shape* shape, int32 child, const b2Fixture* g) const {
  const b2Shape* gs = g->GetShape();
  const b2Transform& xg = g->GetBody()->GetTransform();
  for (size_t k = 0; k + 1 < path_.size(); ++k)
    for (int32 gc = 0; gc < gs->GetChildCount(); ++gc) {
      b2TOIOutput out = MovingImpact(gs, gc, xg, shape, child, path_[k], path_[k + 1]);
      if (out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped)
        return {path_[k].p + out.t * (path_[k + 1].p - path_[k].p), static_cast<float>(k) + out.t};
    }
  // A graze too shallow for the impact time: the closest point of the path.
  PathPoint best{path_.front().p, 0};
  float bestDistance = b2_maxFloat;
  for (size_t k = 0; k < path_.size(); ++k)
    for (int32 gc = 0; gc < gs->GetChildCount(); ++gc) {
      b2DistanceInput din;
      din.proxyA.Set(gs, gc);
      din.proxyB.Set(shape, child);
      din.transformA = xg;
      din.transformB = path_[k];
      din.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &din);
      if (dout.distance < bestDistance) bestDistance = dout.distance, best = {path_[k].p, static_cast<float>(k)};
    }
  return best;
}

bool PhysicsWorld::OverlapStart(Vector2& self, Vector2& other) const {
  if (!overlap_.valid) return false;
  self = overlap_.self;
  other = overlap_.other;
  return true;
}

void PhysicsWorld::Dispatch() {
  if (events_.empty()) return;
  dispatching_ = true;
  // Handlers may add events (a body switched to dynamic ends its contacts);
  // they are heard in the same pass.
  for (size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].withdrawn) continue;
    ContactEvent e = std::move(events_[i]);
    Deliver(e, true);
    Deliver(e, false);
  }
  events_.clear();
  dispatching_ = false;
}

void PhysicsWorld::Deliver(const ContactEvent& e, bool sideA) {
  Collider2D* self = (sideA ? e.a : e.b).get();
  if (!self) return;
  GameObject* go = self->gameObject();
  if (!go || !go->activeInHierarchy() || go->pendingDestroy()) return;
  const Ref<Collider2D>& other = sideA ? e.b : e.a;
  Rigidbody2D* selfBody = (sideA ? e.bodyA : e.bodyB).get();
  bool trigger = e.kind == ContactEvent::Kind::TriggerEnter || e.kind == ContactEvent::Kind::TriggerExit;
  if (trigger && !other) return;  // nothing left to name

  // The collider's own object hears of it, and the body's object when the
  // collider sits on a child of it.
  std::vector<Ref<Component>>& receivers = receivers_;
  receivers.clear();
  auto collect = [&](GameObject* g) {
    for (auto& c : g->components())
      if (c.get() != g->transform() && c->IsAlive()) receivers.emplace_back(c.get());
  };
  collect(go);
  if (selfBody && selfBody->gameObject() != go) collect(selfBody->gameObject());

  if (trigger) {
    auto saved = overlap_;
    overlap_ = {true, sideA ? e.startA : e.startB, sideA ? e.startB : e.startA};
    for (auto& rc : receivers) {
      Collider2D* o = other.get();
      if (!o) break;
      if (Component* c = rc.get()) {
        if (e.kind == ContactEvent::Kind::TriggerEnter) c->OnTriggerEnter2D(*o);
        else c->OnTriggerExit2D(*o);
      }
    }
    overlap_ = saved;
    return;
  }
  Collision2D col;
  col.collider_ = other;
  col.otherCollider_ = sideA ? e.a : e.b;
  col.rigidbody_ = sideA ? e.bodyB : e.bodyA;
  col.otherRigidbody_ = sideA ? e.bodyA : e.bodyB;
  col.relativeVelocity_ = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
  col.contacts_ = e.points;
  if (!sideA)
    for (auto& p : col.contacts_) p.normal = -p.normal;
  for (auto& rc : receivers)
    if (Component* c = rc.get()) {
      if (e.kind == ContactEvent::Kind::CollisionEnter) c->OnCollisionEnter2D(col);
      else c->OnCollisionExit2D(col);
    }
}

// ---- queries ----------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const b2Fixture* f, int layerMask) const {
  ColliderRecord* r = RecordOf(f);
  if (!r || !r->enabled()) return false;
  BodyRecord* b = BodyOf(f->GetBody());
  if (!b || b->dead || r->body != b || !f->GetBody()->IsEnabled()) return false;
  if (f->IsSensor() && !queriesHitTriggers) return false;
  int layer = r->owner->gameObject()->layer();
  return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

namespace {

struct Collect : b2QueryCallback {
  explicit Collect(std::vector<b2Fixture*>& into) : found(into) { found.clear(); }
  std::vector<b2Fixture*>& found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// How far `centre` lies from the exact shape (no polygon skin): 0 inside a
// polygon or clearly within `reach` of it, negative when the shape is
// neither a circle nor a polygon. The blast query asks this of every
// candidate, and the general distance routine costs several times more for
// a point.
float PointDistance(const b2Shape& s, const b2Transform& xf, b2Vec2 centre, float reach) {
  if (s.GetType() == b2Shape::e_circle)
    return (centre - b2Mul(xf, static_cast<const b2CircleShape&>(s).m_p)).Length();
  if (s.GetType() != b2Shape::e_polygon) return -1;
  const auto& poly = static_cast<const b2PolygonShape&>(s);
  b2Vec2 p = b2MulT(xf, centre);
  // A corner clearly within reach settles it (a blast covers most of what it
  // lists); the margin keeps the answer at the very edge to the exact test.
  if ((p - poly.m_vertices[0]).LengthSquared() <= 0.999f * reach * reach) return 0;
  float outside = -b2_maxFloat;
  for (int32 i = 0; i < poly.m_count; ++i)
    outside = std::max(outside, b2Dot(poly.m_normals[i], p - poly.m_vertices[i]));
  if (outside <= 0) return 0;
  float nearest = b2_maxFloat;  // outside a convex polygon: the nearest of its edges
  for (int32 i = 0; i < poly.m_count; ++i) {
    b2Vec2 a = poly.m_vertices[i], e = poly.m_vertices[i + 1 < poly.m_count ? i + 1 : 0] - a;
    float t = b2Clamp(b2Dot(p - a, e) / std::max(b2Dot(e, e), b2_epsilon), 0.0f, 1.0f);
    nearest = std::min(nearest, (p - (a + t * e)).LengthSquared());
  }
  return std::sqrt(nearest);
}

bool EarlierMade(const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; }

// The colliders a query found, each once, oldest first.
std::vector<Collider2D*> InCreationOrder(std::vector<ColliderRecord*>& recs) {
  std::sort(recs.begin(), recs.end(), EarlierMade);
  recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
  std::vector<Collider2D*> out;
  out.reserve(recs.size());
  for (ColliderRecord* r : recs) out.push_back(r->owner);
  return out;
}

}  // namespace

const std::vector<ColliderRecord*>& PhysicsWorld::ByOrder() {
  if (byOrderStale_) {
    byOrder_.clear();
    onLayer_.fill(0);
    for (auto& c : colliders_)
      if (!c->dead) {
        byOrder_.push_back(c.get());
        ++onLayer_[static_cast<size_t>(c->layer)];
      }
    std::sort(byOrder_.begin(), byOrder_.end(), EarlierMade);
    byOrderStale_ = false;
  }
  return byOrder_;
}

bool PhysicsWorld::FewOnLayers(int layerMask) {
  // A walk reads the layer of every collider and tests the shapes of the
  // query's own; the tree visits every body whose box the query crosses,
  // which after a blast is most of them.
  constexpr int kFew = 16;
  ByOrder();
  int on = 0;
  for (size_t layer = 0; layer < onLayer_.size(); ++layer)
    if ((static_cast<uint32_t>(layerMask) >> layer) & 1u) on += onLayer_[layer];
  return on <= kFew;
}

namespace {

// What a walk looks at: the fixtures of the query's layers that are in the
// broad phase and that the tree's callbacks would accept, oldest first.
// `visit` answers whether it is done with the fixture's collider (a collider
// of several shapes is listed once).
template <typename Visit>
void EachAcceptedFixture(const PhysicsWorld& w, const std::vector<ColliderRecord*>& records, int layerMask,
                         Visit visit) {
  for (ColliderRecord* r : records) {
    if (!((static_cast<uint32_t>(layerMask) >> r->layer) & 1u)) continue;
    for (b2Fixture* f : r->fixtures)
      if (f->GetBody()->IsEnabled() && w.Accepts(f, layerMask) && visit(r, f)) break;
  }
}

}  // namespace

std::vector<ColliderRecord*> PhysicsWorld::PointByWalk(b2Vec2 p, int layerMask) {
  std::vector<ColliderRecord*> recs;
  EachAcceptedFixture(*this, ByOrder(), layerMask, [&](ColliderRecord* r, b2Fixture* f) {
    if (!f->TestPoint(p)) return false;
    recs.push_back(r);
    return true;
  });
  return recs;
}

void PhysicsWorld::RayByWalk(const b2RayCastInput& input, int layerMask, std::vector<RayHit>& found) {
  EachAcceptedFixture(*this, ByOrder(), layerMask, [&](ColliderRecord*, b2Fixture* f) {
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2RayCastOutput out;
      if (f->RayCast(&out, input, child))
        found.push_back({f, (1.0f - out.fraction) * input.p1 + out.fraction * input.p2, out.normal, out.fraction});
    }
    return false;  // every shape a ray meets is reported
  });
}

namespace {

// Whether the fixture's exact shape (without the skin Box2D keeps around
// polygons) comes within the query shape's reach: a circle that just reaches
// a wall touches it, one a hair short does not.
bool Touches(const b2Shape& shape, const b2Transform& xf, const b2Fixture& f) {
  const b2Shape* s = f.GetShape();
  float queryRadius = shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
  float reach = queryRadius + (s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f);
  if (shape.GetType() == b2Shape::e_circle) {
    b2Vec2 centre = b2Mul(xf, static_cast<const b2CircleShape&>(shape).m_p);
    float d = PointDistance(*s, f.GetBody()->GetTransform(), centre, reach);
    if (d >= 0) return d <= reach;
  }
  for (int32 child = 0; child < s->GetChildCount(); ++child) {
    b2DistanceInput in;
    in.proxyA.Set(&shape, 0);
    in.proxyB.Set(s, child);
    in.transformA = xf;
    in.transformB = f.GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance <= reach) return true;
  }
  return false;
}

// Whether one of the fixture's boxes in the broad phase touches `box`. Each
// holds the shape where it is now (and where it was at the last step's
// start), so nothing that touches the query is missed.
bool BoxesTouch(const b2Fixture& f, const b2AABB& box) {
  int32 boxes = f.GetType() == b2Shape::e_chain ? f.GetShape()->GetChildCount() : 1;
  for (int32 child = 0; child < boxes; ++child)
    if (b2TestOverlap(f.GetAABB(child), box)) return true;
  return false;
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& xf, int layerMask) {
  if (!PrepareQuery()) return {};
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  // Box2D asserts on NaN, and NaN would be "inside" every polygon.
  if (!box.IsValid()) return {};
  // A box this wide (a blast) takes in most of a level: a walk over the
  // records, oldest first, costs less than Box2D's tree walk and a sort,
  // and the exact test decides alike whichever way a fixture was listed.
  constexpr float kWideQueryArea = 4;
  b2Vec2 extent = box.upperBound - box.lowerBound;
  if (extent.x * extent.y >= kWideQueryArea) return OverlapByWalk(shape, xf, box, layerMask);
  Collect q(queryFound_);
  world_.QueryAABB(&q, box);
  std::vector<ColliderRecord*> recs;
  for (b2Fixture* f : queryFound_)
    if (Accepts(f, layerMask) && Touches(shape, xf, *f)) recs.push_back(RecordOf(f));
  return InCreationOrder(recs);
}

std::vector<Collider2D*> PhysicsWorld::OverlapByWalk(const b2Shape& shape, const b2Transform& xf, const b2AABB& box,
                                                     int layerMask) {
  const std::vector<ColliderRecord*>& records = ByOrder();
  std::vector<Collider2D*> out;
  out.reserve(records.size());  // a blast lists most of them
  EachAcceptedFixture(*this, records, layerMask, [&](ColliderRecord* r, b2Fixture* f) {
    if (!BoxesTouch(*f, box) || !Touches(shape, xf, *f)) return false;
    out.push_back(r->owner);
    return true;
  });
  return out;
}

namespace {

// Nearest first, ties in the order Box2D reported them. A ray meets a few
// shapes, and a stable sort of a few needs no buffer; std::stable_sort takes
// one per call (a laser casts every frame).
template <typename Hit>
void SortNearestFirst(std::vector<Hit>& hits) {
  constexpr size_t kFew = 32;
  if (hits.size() > kFew) {
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
    return;
  }
  for (size_t i = 1; i < hits.size(); ++i) {
    Hit h = hits[i];
    size_t j = i;
    for (; j > 0 && h.fraction < hits[j - 1].fraction; --j) hits[j] = hits[j - 1];
    hits[j] = h;
  }
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 p, int layerMask) {
  b2Vec2 bp = ToB2(p);
  if (!bp.IsValid()) return {};  // NaN passes every point-in-polygon test
  if (!PrepareQuery()) return {};
  if (FewOnLayers(layerMask)) {
    std::vector<ColliderRecord*> recs = PointByWalk(bp, layerMask);
    return InCreationOrder(recs);
  }
  b2AABB box;
  box.lowerBound = bp - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = bp + b2Vec2(1e-4f, 1e-4f);
  Collect q(queryFound_);
  world_.QueryAABB(&q, box);
  std::vector<ColliderRecord*> recs;
  for (b2Fixture* f : q.found)
    if (Accepts(f, layerMask) && f->TestPoint(bp)) recs.push_back(RecordOf(f));
  return InCreationOrder(recs);
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 dir, float distance, int layerMask,
                                                 bool all) {
  std::vector<RaycastHit2D> hits;
  Vector2 d = dir.normalized();
  // Box2D asserts on a NaN ray; a broken aim finds nothing instead.
  if (!ToB2(origin).IsValid() || !ToB2(d).IsValid()) return hits;
  if (!PrepareQuery()) return hits;
  bool zero = d == Vector2::zero();
  if (zero || queriesStartInColliders) {
    for (Collider2D* c : OverlapPoint(origin, layerMask)) {
      RaycastHit2D h;
      h.collider = Ref<Collider2D>(c);
      h.point = origin;
      h.normal = -d;
      hits.push_back(h);
      if (!all) return hits;
    }
  }
  if (zero || !(distance > 0)) return hits;
  float length = std::isfinite(distance) ? distance : 1e5f;
  b2Vec2 p1 = ToB2(origin);
  b2Vec2 p2 = ToB2(origin + d * length);
  // Box2D's own ray walk casts against every shape it passes and only then
  // asks whether the shape counts. This walk asks first, so a ray for the
  // floor under an effect does not cast against each body of the pile it
  // passes on the way. What it finds, and in what order, is the same.
  struct Cast {
    PhysicsWorld* w;
    const b2BroadPhase* broadPhase;
    int mask;
    bool all;
    std::vector<RayHit>* found;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      if (!w->Accepts(f, mask)) return input.maxFraction;
      b2RayCastOutput out;
      if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
      found->push_back({f, (1.0f - out.fraction) * input.p1 + out.fraction * input.p2, out.normal, out.fraction});
      return all ? input.maxFraction : out.fraction;
    }
  } cast;
  cast.w = this;
  cast.broadPhase = &world_.GetContactManager().m_broadPhase;
  cast.mask = layerMask;
  cast.all = all;
  rayFound_.clear();
  cast.found = &rayFound_;
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  // A ray for a few colliders (the floor under an effect) looks at each of
  // them; the tree would take it past every body in the way.
  if (FewOnLayers(layerMask)) RayByWalk(input, layerMask, rayFound_);
  else cast.broadPhase->RayCast(&cast, input);
  SortNearestFirst(rayFound_);
  std::vector<const ColliderRecord*> seen;
  for (auto& h : hits)
    if (h.collider) seen.push_back(h.collider->record_.get());
  for (const auto& h : rayFound_) {
    ColliderRecord* r = RecordOf(h.f);
    if (std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
    seen.push_back(r);
    RaycastHit2D hit;
    hit.collider = r->ref;
    hit.point = FromB2(h.point);
    hit.normal = FromB2(h.normal);
    hit.distance = h.fraction * length;
    hit.fraction = std::isfinite(distance) ? h.fraction : 0.0f;
    hits.push_back(hit);
    if (!all) break;
  }
  return hits;
}

}  // namespace eng::detail
