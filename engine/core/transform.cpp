/*
 * Computes world poses on demand from local position, rotation and scale by walking up the
 * parents; no world value is stored. World setters convert into the parent's space and go through
 * the local setters, which stamp the transform with a new pose version so that outside copies can
 * tell they are stale. The tree is held as raw pointers in both directions, so re-parenting and
 * destruction must update the parent's child list and the child's parent pointer together.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/gameobject.h"
#include "engine/math/mathf.h"

namespace eng {

// A copy starts without parent or children, because no parent's list holds it yet.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

Transform::~Transform() {
  TreeVersion::Bump();
  if (parent_) std::erase(parent_->children_, this);
  // The children become roots, and their local values now read as world values, which counts as a
  // move.
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->Moved();
  }
  ++poseVersion_;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetRight(Vector3 dir) {
  float angle = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
  SetRotation(Quaternion::Euler(0, 0, angle));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
  auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  // Refusing itself and its own descendants keeps the tree free of cycles; the walks up the
  // parents would never end otherwise.
  if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
  // The world pose has to be read while the old parent is still linked.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  TreeVersion::Bump();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  Moved();
  if (p) p->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    // World scale 4 under a parent of scale 2 gives local scale 2.
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  GameObject* go = gameObject();
  if (go) {
    if (p && p->gameObject() && p->gameObject()->scene() != go->scene()) go->SetSceneRecursive(p->gameObject()->scene());
    go->RefreshActiveInHierarchy();
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  TreeVersion::Bump();
  auto& s = parent_->children_;
  std::erase(s, this);
  // The index counts the siblings without this one: in [A, B, C], moving A to 1 gives [B, A, C].
  // SetAsLastSibling relies on the clamp.
  i = std::clamp(i, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + i, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  // Split in place: a string stream per call costs more than the search
  // (effects ask on every instance).
  std::string_view rest = path;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns this transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject() && c->gameObject()->name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

}  // namespace eng
