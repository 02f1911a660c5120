#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/treeversion.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

// Position, rotation and scale relative to the parent; children in order.
class Transform : public Component {
  ENG_COMPONENT(Transform)

 public:
  Transform() = default;
  Transform(const Transform& o);
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MovedRect();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MovedRect();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void SetRight(Vector3 dir);  // turns about z so that `right` points along dir

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(Vector3 eulerDelta) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDelta)); }

  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // "a/b/c" by child names.
  Transform* Find(const std::string& path) const;

  // Counts the writes to any transform's local pose, scale or parent, which
  // are all that can move one: a copy of world poses kept elsewhere (the
  // physics bodies) is known to be current while this has not changed.
  static uint64_t poseVersion() { return poseVersion_; }
  // Whether this transform or one above it has been written since
  // poseVersion() was `version`: a copy of this one pose kept elsewhere is
  // current while this is false, whatever else has moved meanwhile.
  bool MovedSince(uint64_t version) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->movedAt_ > version) return true;
    return false;
  }

 protected:
  explicit Transform(Kind k) : Component(k) {}

 private:
  friend class GameObject;
  // Every move counts; a UI rectangle that moves or scales can also change
  // what the pointer is over.
  void MovedRect() {
    Moved();
    if (kind() == Kind::RectTransform) TreeVersion::Bump();
  }
  void Moved() { movedAt_ = ++poseVersion_; }
  static inline uint64_t poseVersion_ = 0;
  uint64_t movedAt_ = 0;  // poseVersion() at this transform's last write
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
