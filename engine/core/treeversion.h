#pragma once
#include <cstdint>
#include <utility>

namespace eng {

// A count of the changes to the object tree that can move, show, hide or
// re-order something on a canvas: components added, removed, enabled or
// disabled, objects (de)activated, re-parented or re-ordered, UI rectangles
// moved, and the raycast and ordering fields below. Answers worked out from
// the tree (what the pointer is over) are kept until it moves on.
class TreeVersion {
 public:
  static uint64_t current() { return value_; }
  static void Bump() { ++value_; }

 private:
  static inline uint64_t value_ = 0;
};

// A plain field whose writes bump the tree version, for the few UI values
// that decide what the pointer hits. Reads convert to the value.
template <typename T>
class TreeField {
 public:
  TreeField(T v = T{}) : value_(std::move(v)) {}  // NOLINT: reads and writes like a T
  TreeField& operator=(T v) {
    if (!(v == value_)) {
      value_ = std::move(v);
      TreeVersion::Bump();
    }
    return *this;
  }
  TreeField(const TreeField&) = default;
  TreeField& operator=(const TreeField& o) { return *this = o.value_; }
  operator const T&() const { return value_; }  // NOLINT
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_;
};

}  // namespace eng
