/*
 * Holds the settings of 2D colliders and describes their shapes to the physics world. Enabling a
 * collider adds it to the PhysicsWorld, and disabling or destroying it takes it out. Setters store
 * a value and then call ShapeChanged, which marks the collider's record dirty instead of
 * rebuilding at once; BuildShapes later writes the geometry into a sink. The geometric queries
 * call PrepareQuery before reading Box2D fixtures, while the touch queries read the contacts as
 * they currently stand.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/world.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

using detail::PhysicsWorld;

// Covers a collider that dies while still holding a record, which would otherwise leave the world
// with a pointer to a dead object. Current() may be null, in which case there is nothing to remove
// it from.
Collider2D::~Collider2D() {
  if (record_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

// Removal comes first, then ForgetIgnores, which a plain disable does not call.
void Collider2D::OnDestroy() {
  OnDisable();
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->ForgetIgnores(this);
}

// Without a record there is nothing to mark; the fields keep the new values until BuildShapes
// reads them.
void Collider2D::ShapeChanged() {
  if (record_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkDirty(record_.get());
}

void Collider2D::SetOffset(Vector2 o) {
  offset_ = o;
  ShapeChanged();
}
void Collider2D::SetIsTrigger(bool on) {
  // Setting the same value again must not trigger a needless rebuild.
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}
void Collider2D::SetDensity(float d) {
  density_ = d;
  ShapeChanged();
}
void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> m) {
  material_ = m;
  ShapeChanged();
}
void Collider2D::SetUsedByComposite(bool on) {
  if (usedByComposite_ == on) return;
  usedByComposite_ = on;
  ShapeChanged();
}

// The first material found supplies the value: the collider's own, then the body's, then a
// default-constructed one. A collider material therefore hides the body's completely, even if only
// its bounciness was meant to differ.
float Collider2D::friction() const {
  if (material_) return material_->friction;
  if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial()) return rb->sharedMaterial()->friction;
  return PhysicsMaterial2D{}.friction;
}

float Collider2D::bounciness() const {
  if (material_) return material_->bounciness;
  if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial()) return rb->sharedMaterial()->bounciness;
  return PhysicsMaterial2D{}.bounciness;
}

// A clean record already knows its body. With a dirty or absent record that link may be out of
// date, so the hierarchy is searched instead; the result is null when there is no game object or
// no body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (record_ && !record_->dirty) return record_->rigidbody.get();
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

Bounds Collider2D::bounds() const {
  Bounds out;
  PhysicsWorld* w = PhysicsWorld::Current();
  // record_ is tested again after PrepareQuery, so a record dropped during that call is not
  // dereferenced.
  if (!record_ || !w || !w->PrepareQuery() || !record_) return out;
  bool any = false;
  b2AABB box;
  for (b2Fixture* f : record_->fixtures) {
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB b;
      s->ComputeAABB(&b, f->GetBody()->GetTransform(), i);
      // Box2D pads polygons with a thin skin; the collider's bounds do not include it.
      if (s->GetType() == b2Shape::e_polygon) {
        float skin = b2_polygonRadius;
        b.lowerBound += b2Vec2(skin, skin);
        b.upperBound -= b2Vec2(skin, skin);
      }
      // box has no meaningful value until the first child shape is stored, so that one is assigned
      // and later ones are merged.
      if (!any) box = b;
      else box.Combine(b);
      any = true;
    }
  }
  if (!any) return out;
  // The physics is flat, so both corners take the transform's z and the box has no depth.
  float z = transform()->position().z;
  out.SetMinMax({box.lowerBound.x, box.lowerBound.y, z}, {box.upperBound.x, box.upperBound.y, z});
  return out;
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!record_ || !w || !w->PrepareQuery() || !record_) return false;
  for (b2Fixture* f : record_->fixtures)
    if (f->TestPoint(detail::ToB2(p))) return true;
  return false;
}

namespace {
// True if some touching, enabled collider satisfies pred. Box2D keeps contacts per body, not per
// fixture, so colliders sharing a body also share this list, and each contact has to be matched to
// the fixture f.
template <typename Pred>
bool AnyTouching(const detail::ColliderRecord* r, Pred pred) {
  if (!r) return false;
  for (b2Fixture* f : r->fixtures)
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      // A contact exists as soon as the bounding boxes overlap; only IsTouching says the shapes
      // really meet.
      if (!c->IsTouching()) continue;
      // Picks the fixture on the far side of the contact, or null when the contact belongs to
      // another fixture of the same body.
      const b2Fixture* other = c->GetFixtureA() == f ? c->GetFixtureB() : c->GetFixtureB() == f ? c->GetFixtureA() : nullptr;
      if (!other) continue;
      const detail::ColliderRecord* o = PhysicsWorld::RecordOf(other);
      if (o && o->enabled() && pred(o)) return true;
    }
  return false;
}
}  // namespace

bool Collider2D::IsTouching(const Collider2D* other) const {
  if (!other) return false;
  return AnyTouching(record_.get(), [&](const detail::ColliderRecord* o) { return o->owner == other; });
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  return AnyTouching(record_.get(), [&](const detail::ColliderRecord* o) {
    // Bit n of the mask stands for layer n, so a mask of 4 matches layer 2 only. The cast to
    // unsigned makes the shift fill with zeros for masks such as ~0.
    return (static_cast<uint32_t>(layerMask) >> o->owner->gameObject()->layer()) & 1u;
  });
}

// ---- shapes -------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vector2 s) {
  size_ = s;
  ShapeChanged();
}
void BoxCollider2D::SetEdgeRadius(float r) {
  edgeRadius_ = std::max(0.0f, r);
  ShapeChanged();
}
void BoxCollider2D::BuildShapes(detail::ShapeSink& sink) const { sink.AddBox(offset(), size_, edgeRadius_); }

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
// A negative radius builds the same circle as its positive value, though radius() still returns it
// as set.
void CircleCollider2D::BuildShapes(detail::ShapeSink& sink) const { sink.AddCircle(offset(), std::fabs(radius_)); }

void CapsuleCollider2D::SetSize(Vector2 s) {
  size_ = s;
  ShapeChanged();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  direction_ = d;
  ShapeChanged();
}
// Builds the capsule from a box and two circles. The default size (0.5, 1) standing upright gives
// r = 0.25 and half = 0.25: a 0.5 by 0.5 box with circles centred 0.25 above and below, reaching
// 0.5 each way.
void CapsuleCollider2D::BuildShapes(detail::ShapeSink& sink) const {
  float w = std::fabs(size_.x), h = std::fabs(size_.y);
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float across = vertical ? w : h;  // the diameter of the round ends
  float along = vertical ? h : w;
  float r = across * 0.5f;
  Vector2 o = offset();
  // With no straight part left, the shape is one circle as wide as the capsule, so an upright size
  // of (2, 1) becomes a circle of radius 1 and is taller than asked.
  if (along <= across) {
    sink.AddCircle(o, r);
    return;
  }
  float half = (along - across) * 0.5f;
  Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
  sink.AddBox(o, vertical ? Vector2{across, along - across} : Vector2{along - across, across});
  sink.AddCircle(o + axis * half, r);
  sink.AddCircle(o - axis * half, r);
}

PolygonCollider2D::PolygonCollider2D() {
  std::vector<Vector2> pentagon;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top, (0, 0.5), and steps 72 degrees counterclockwise on a circle of radius
    // 0.5.
    float a = Mathf::PI / 2 + static_cast<float>(i) * 2 * Mathf::PI / 5;
    pentagon.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  paths_.push_back(std::move(pentagon));
}

void PolygonCollider2D::SetPathCount(int n) {
  // A negative count clears all paths; growing adds empty ones.
  paths_.resize(static_cast<size_t>(std::max(0, n)));
  ShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) return {};
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) {
    Debug::LogError(Concat("Path index ", index, " is out of range."));
    return;
  }
  // Writing past the end fills the gap with empty paths: index 3 on a one-path collider leaves 1
  // and 2 empty.
  if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> pts) { SetPath(0, std::move(pts)); }

int PolygonCollider2D::GetTotalPointCount() const {
  size_t n = 0;
  for (auto& p : paths_) n += p.size();
  return static_cast<int>(n);
}

// The offset is added to a copy of each path, so paths_ and GetPath stay free of it and repeated
// builds do not shift the shape further.
void PolygonCollider2D::BuildShapes(detail::ShapeSink& sink) const {
  for (const auto& path : paths_) {
    std::vector<Vector2> pts;
    pts.reserve(path.size());
    for (Vector2 p : path) pts.push_back(p + offset());
    sink.AddPolygon(std::move(pts));
  }
}

void CompositeCollider2D::SetGeometryType(GeometryType g) {
  geometryType_ = g;
  ShapeChanged();
}

int CompositeCollider2D::pointCount() const {
  size_t n = 0;
  for (auto& p : paths_) n += p.size();
  return static_cast<int>(n);
}

int CompositeCollider2D::GetPathPointCount(int index) const {
  if (index < 0 || index >= pathCount()) return 0;
  return static_cast<int>(paths_[static_cast<size_t>(index)].size());
}

std::vector<Vector2> CompositeCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) return {};
  return paths_[static_cast<size_t>(index)];
}

// Replaces the whole set at once, so many paths cost a single dirty mark.
void CompositeCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
  paths_ = std::move(paths);
  ShapeChanged();
}

void CompositeCollider2D::BuildShapes(detail::ShapeSink& sink) const {
  for (const auto& path : paths_) {
    std::vector<Vector2> pts;
    pts.reserve(path.size());
    for (Vector2 p : path) pts.push_back(p + offset());
    if (geometryType_ == GeometryType::Outlines) sink.AddLoop(std::move(pts));
    else sink.AddPolygon(std::move(pts));
  }
}

ENG_REGISTER(Engine, "eng", Collider2D, Behaviour) {
  t.Property("isTrigger", [](const Collider2D& c) { return c.isTrigger(); })
      .Property("offset", [](const Collider2D& c) { return c.offset(); });
}
ENG_REGISTER(Engine, "eng", BoxCollider2D, Collider2D) {
  t.Property("size", [](const BoxCollider2D& c) { return c.size(); });
}
ENG_REGISTER(Engine, "eng", CircleCollider2D, Collider2D) {
  t.Property("radius", [](const CircleCollider2D& c) { return c.radius(); });
}
ENG_REGISTER(Engine, "eng", CapsuleCollider2D, Collider2D) {
  t.Property("size", [](const CapsuleCollider2D& c) { return c.size(); });
}
ENG_REGISTER(Engine, "eng", PolygonCollider2D, Collider2D) {
  t.Property("pathCount", [](const PolygonCollider2D& c) { return static_cast<int32_t>(c.pathCount()); });
}
ENG_REGISTER(Engine, "eng", CompositeCollider2D, Collider2D) {
  t.Property("pathCount", [](const CompositeCollider2D& c) { return static_cast<int32_t>(c.pathCount()); });
}
ENG_REGISTER(Engine, "eng", TilemapCollider2D, Collider2D) {}

}  // namespace eng
