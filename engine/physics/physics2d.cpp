/*
 * The static entry points of 2D physics: layer names, world settings, queries and the accessors of
 * their results. Most calls go straight to PhysicsWorld, with range checks, clamping and the
 * choice of query shape done here. The single overlap queries run their "All" form and take the
 * first entry, so both agree on order. Layer names are kept in a static table outside the world,
 * while the collision matrix is reached through it. Accessors on hits and collisions return null
 * when their reference is empty.
 */
#include "engine/physics/physics2d.h"

#include <array>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/world.h"

namespace eng {

using detail::PhysicsWorld;
using detail::ToB2;

// ---- layers --------------------------------------------------------------------------------

namespace {
// Built on first use, so other static initialisers may already ask for names. Layers not listed
// here hold an empty string.
std::array<std::string, Layers::Count>& LayerNames() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    return n;
  }();
  return names;
}

bool ValidLayer(int l) { return l >= 0 && l < Layers::Count; }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them, layer 3 in the starting table.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  // When two layers share a name, the lower number wins.
  for (int l = 0; l < Layers::Count; ++l)
    if (names[static_cast<size_t>(l)] == name) return l;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? LayerNames()[static_cast<size_t>(layer)] : ""; }

void LayerMask::SetLayerName(int layer, std::string name) {
  if (!ValidLayer(layer)) {
    Debug::LogError(Concat("Layer numbers must be between 0 and 31 (got ", layer, ")."));
    return;
  }
  // An empty name leaves the layer unnamed again, since NameToLayer refuses empty text.
  LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

// "Default" and "Water" give 1 | 16 = 17. Repeating a name changes nothing. The shift is done
// unsigned because layer 31 lands in the sign bit of the returned int.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}

// ---- settings ----------------------------------------------------------------------------

Vector2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld::Get().SetGravity(g); }
// Without a current world this returns false and leaves both arguments untouched.
bool Physics2D::OverlapStart(Vector2& self, Vector2& other) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->OverlapStart(self, other);
}
int Physics2D::velocityIterations() { return PhysicsWorld::Get().velocityIterations; }
// At least one iteration is kept: 0 and negative counts become 1.
void Physics2D::SetVelocityIterations(int n) { PhysicsWorld::Get().velocityIterations = std::max(1, n); }
int Physics2D::positionIterations() { return PhysicsWorld::Get().positionIterations; }
void Physics2D::SetPositionIterations(int n) { PhysicsWorld::Get().positionIterations = std::max(1, n); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::Get().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { PhysicsWorld::Get().queriesStartInColliders = on; }
// This switch is Box2D's own and is kept in its world object, unlike the iteration counts and
// query flags beside it.
bool Physics2D::continuousPhysics() { return PhysicsWorld::Get().world().GetContinuousPhysics(); }
void Physics2D::SetContinuousPhysics(bool on) { PhysicsWorld::Get().world().SetContinuousPhysics(on); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetLayersIgnored(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // A number outside 0..31 is reported as not ignored and never reaches the matrix.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !PhysicsWorld::Get().LayersMeet(a, b);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer)) return 0;
  return static_cast<int>(PhysicsWorld::Get().LayerMask(layer));
}

void Physics2D::ResetLayerCollisionMatrix() { PhysicsWorld::Get().ResetMatrix(); }

void Physics2D::SetDefaultLayerCollisions(std::vector<std::pair<int, int>> ignored) {
  // The new list is stored before the reset, so a current world goes back to the new matrix and
  // not the old one. With no world yet, storing it is all that happens.
  PhysicsWorld::SetDefaultIgnoredLayers(std::move(ignored));
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->ResetMatrix();
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  PhysicsWorld::Get().IgnorePair(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  return PhysicsWorld::Get().PairIgnored(a, b);
}

// ---- queries ------------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto hits = PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  Vector3 d = ray.direction.normalized();
  // A ray this close to parallel would make the division by d.z below blow up.
  if (std::fabs(d.z) < 1e-6f) {
    // Lying in the plane: a plain 2D cast.
    Vector2 flat(d.x, d.y);
    return Raycast(Vector2(ray.origin), flat, distance * flat.magnitude(), layerMask);
  }
  // Solves origin.z + d.z * t = 0. From z = -10 with d.z = 1, t is 10. As d is normalized, t is
  // also the distance travelled, which is why it can be compared with distance.
  float t = -ray.origin.z / d.z;
  // A negative t means that the plane lies behind the ray's origin.
  if (t < 0 || t > distance) return {};
  Vector3 p = ray.origin + d * t;
  // All colliders lie in the same plane, so none is nearer than another; of several at this point,
  // the first in OverlapPoint's order is reported.
  Collider2D* c = OverlapPoint(Vector2(p), layerMask);
  if (!c) return {};
  RaycastHit2D hit;
  hit.collider = Ref<Collider2D>(c);
  hit.point = Vector2(p);
  // There is no surface edge to take a normal from, so it points back against the part of the ray
  // that runs within the plane.
  hit.normal = Vector2(-d.x, -d.y).normalized();
  hit.distance = t;
  hit.fraction = std::isfinite(distance) ? t / distance : 0.0f;
  return hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  return PhysicsWorld::Get().OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  // Written as a negated comparison so that NaN is refused along with negative radii. A radius of
  // 0 passes.
  if (!(radius >= 0)) return {};
  b2CircleShape s;
  s.m_radius = radius;
  b2Transform xf;
  // The circle is centred on its own origin, and the transform alone puts it in the world. The box
  // query below works the same way.
  xf.Set(ToB2(center), 0);
  return PhysicsWorld::Get().Overlap(s, xf, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int layerMask) {
  // Absolute differences let the corners come in any order: (3,1) and (1,5) give half sizes 1 and
  // 2 around the centre (2,3).
  float hx = std::fabs(a.x - b.x) * 0.5f, hy = std::fabs(a.y - b.y) * 0.5f;
  // A box with next to no width or height is no usable Box2D polygon, so its middle point is
  // tested instead.
  if (hx < 1e-4f || hy < 1e-4f) return OverlapPointAll((a + b) * 0.5f, layerMask);
  b2PolygonShape s;
  s.SetAsBox(hx, hy);
  b2Transform xf;
  xf.Set(ToB2((a + b) * 0.5f), 0);
  return PhysicsWorld::Get().Overlap(s, xf, layerMask);
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().PrepareQuery(); }

void Physics2D::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }

// The handler and the step budget are static members of PhysicsWorld, so they can be set without a
// world and are not tied to one.
void Physics2D::SetFaultHandler(FaultHandler handler) { PhysicsWorld::faultHandler = std::move(handler); }
double Physics2D::stepBudgetSeconds() { return PhysicsWorld::stepBudgetSeconds; }
void Physics2D::SetStepBudgetSeconds(double seconds) { PhysicsWorld::stepBudgetSeconds = seconds; }

// ---- results ----------------------------------------------------------------------------

RaycastHit2D::operator bool() const { return collider.get() != nullptr; }
// The reference is looked up at each call, so the answer follows what it refers to now, not at the
// time of the cast.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

GameObject* Collision2D::gameObject() const { return collider_ ? collider_->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider_ ? collider_->transform() : nullptr; }
Collider2D* Collision2D::collider() const { return collider_.get(); }
Collider2D* Collision2D::otherCollider() const { return otherCollider_.get(); }
Rigidbody2D* Collision2D::rigidbody() const { return rigidbody_.get(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherRigidbody_.get(); }
ContactPoint2D Collision2D::GetContact(int i) const {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (i < 0 || i >= contactCount()) return {};
  return contacts_[static_cast<size_t>(i)];
}

}  // namespace eng
