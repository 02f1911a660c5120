#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace eng {

class Object;

namespace detail {
// Shared by an object and every handle to it; `alive` drops to false when the
// object is destroyed, so handles read as empty without dangling.
struct Life {
  Object* obj = nullptr;
  bool alive = true;
};
// While an object hierarchy is cloned, handles copied from the source are
// redirected to the matching clone (see Instantiate).
std::shared_ptr<Life> RemapLife(const std::shared_ptr<Life>& life);
// constinit: without it every read in another file goes through the
// compiler's thread-local init wrapper, which GCC's UndefinedBehaviorSanitizer
// reports on each Ref copy; the flag is constant-initialised, so the reads
// may be plain.
extern thread_local constinit bool remapActive;
void BeginRemap(std::unordered_map<Life*, std::shared_ptr<Life>>* table);
void EndRemap();
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object& other);  // a copy is a new object: new id, new life
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string n) { name_ = std::move(n); }
  int GetInstanceID() const { return instanceId_; }
  // False once destroyed (the engine's "== null" test).
  bool IsAlive() const { return life_->alive; }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }
  // Per-frame flags of components, kept next to the vtable pointer so the
  // frame loop reads one cache line per component.
  uint8_t runFlags_ = 0;

 private:
  std::string name_;
  int instanceId_;
  std::shared_ptr<detail::Life> life_;
};

// A weak handle to an engine object: empty once its target is destroyed.
// Every reference kept from one object to another across frames is a Ref.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : life_(p ? static_cast<const Object*>(p)->life() : nullptr) {}  // NOLINT
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

  Ref(const Ref& o) : life_(detail::remapActive ? detail::RemapLife(o.life_) : o.life_) {}
  Ref(Ref&& o) noexcept = default;
  Ref& operator=(const Ref& o) {
    life_ = o.life_;
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept = default;

  T* get() const {
    if (!life_ || !life_->alive) return nullptr;
    return static_cast<T*>(life_->obj);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT

  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  void Reset() { life_.reset(); }
  // True when the handle was set to some object, even if it is destroyed now.
  bool WasSet() const { return life_ != nullptr; }

 private:
  template <typename U>
  friend class Ref;
  std::shared_ptr<detail::Life> life_;
};

template <typename T, typename U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.get() == b.get();
}
template <typename T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <typename T>
bool operator==(const Ref<T>& a, const T* b) {
  return a.get() == b;
}

// Destroy takes effect at the end of the current frame; DestroyImmediate at once.
void Destroy(Object* obj, float delaySeconds = 0);
void DestroyImmediate(Object* obj);
template <typename T>
void Destroy(const Ref<T>& r, float delaySeconds = 0) {
  if (r) Destroy(static_cast<Object*>(r.get()), delaySeconds);
}

}  // namespace eng
