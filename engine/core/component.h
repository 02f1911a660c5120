#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Declares the clone hook every component type needs so Instantiate can copy
// it. Put it first in the class body.
#define ENG_COMPONENT(Type)                                                 \
 public:                                                                    \
  std::unique_ptr<::eng::Component> Clone() const override {                \
    return std::make_unique<Type>(*this);                                   \
  }                                                                         \
                                                                            \
 private:

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void SetName(std::string n) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual std::unique_ptr<Component> Clone() const = 0;

  // Lifecycle, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame loop drops a component from a per-frame list the first time
  // it finds that the component does not override the hook, so only real
  // handlers cost anything. Overrides need not call these.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics, delivered after each fixed step: one enter per pair of
  // colliders when they start touching, however many shapes each is made of
  // (a capsule's three, a wall's pieces), and one exit when they part.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Behaviours can be switched off; plain components are always on.
  virtual bool IsEnabledFlag() const { return true; }
  bool isActiveAndEnabled() const;

  // The few engine types the UI walk looks for, tagged by their own
  // constructors so the walk over every object needs no casts.
  enum class Kind : uint8_t { Plain, RectTransform, Canvas, CanvasGroup, Graphic };
  Kind kind() const { return kind_; }
  // Destroyed, though perhaps not yet freed (GetComponent skips these).
  bool destroyed() const { return destroyed_; }

 protected:
  explicit Component(Kind k) : kind_(k) {}

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  // Engine bookkeeping.
  bool awoken_ = false;
  // runFlags_: kStarted, kEnabledCalled (OnEnable ran without a matching
  // OnDisable), and the bits of the hooks found not overridden.
  static constexpr uint8_t kStarted = 8, kEnabledCalled = 16;
  bool started() const { return runFlags_ & kStarted; }
  bool enabledCalled() const { return runFlags_ & kEnabledCalled; }
  void SetFlag(uint8_t bit, bool on) { runFlags_ = on ? (runFlags_ | bit) : (runFlags_ & ~bit); }
  bool destroyed_ = false;
  Kind kind_ = Kind::Plain;
  int runtimeIndex_ = -1;
  int listPos_[4] = {-1, -1, -1, -1};  // slots in the runtime's start and hook lists
};

// dynamic_cast<T*>(c) for components, remembered per concrete type: look-ups
// by type (GetComponent, GetComponentsInChildren, FindObjectsOfType) test
// every component they pass, and a failed dynamic_cast walks the whole
// class tree, comparing type names. An object of one concrete type always
// holds its T part at the same offset, so that is all there is to remember.
template <typename T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;  // -1: not a T
  auto [it, fresh] = known.try_emplace(&typeid(*c), -1);
  if (fresh) {
    T* t = dynamic_cast<T*>(c);
    if (t) it->second = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
    return t;
  }
  return it->second < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}
template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

class Behaviour : public Component {
 public:
  Behaviour() = default;
  explicit Behaviour(Kind k) : Component(k) {}
  Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsEnabledFlag() const override { return enabled_; }

  // Timed routines; they stop when the object is deactivated or destroyed.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // Calls a method registered under `method` for this component's type.
  void Invoke(const std::string& method, float delaySeconds);
  void InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

 private:
  friend class Runtime;
  bool enabled_ = true;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

using MonoBehaviour = Behaviour;

}  // namespace eng
