#pragma once

namespace eng::detail {

// A component's link to its record inside the physics world. Copies of a
// component (Instantiate) start unlinked and get records of their own.
template <typename T>
class PhysicsLink {
 public:
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
  T* get() const { return p_; }
  void set(T* p) { p_ = p; }
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() const { return p_; }

 private:
  T* p_ = nullptr;
};

struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
class PhysicsWorld;
struct ShapeSink;

}  // namespace eng::detail
