#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng {

// A list of listeners, as used by Button::onClick.
//
// Two kinds of listener:
//  - run-time listeners (AddListener): added by code while the game runs.
//    RemoveAllListeners removes every one of them. They are not copied when
//    the owning object is cloned, since they belong to whoever added them.
//  - scene listeners (AddPersistentListener): part of the object as built by
//    its scene or template; a target object and what to call on it. They
//    survive RemoveAllListeners and are cloned with the object, the target
//    following the clone when it lies inside the cloned hierarchy.
//
// Invoke calls scene listeners first, then run-time ones in the order they
// were added. Listeners may add or remove listeners while being called; the
// change applies from the next Invoke.
class UIEvent {
 public:
  using ListenerId = int64_t;

  UIEvent() = default;
  UIEvent(const UIEvent& o) : persistent_(o.persistent_) {}
  UIEvent& operator=(const UIEvent& o) {
    persistent_ = o.persistent_;
    runtime_.clear();
    return *this;
  }

  ListenerId AddListener(std::function<void()> fn);
  // Skipped once `owner` is destroyed (safe for lambdas capturing a component).
  ListenerId AddListener(const Object* owner, std::function<void()> fn);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners() { runtime_.clear(); }

  // Calls `fn(target)` while `target` lives.
  void AddPersistentListener(Object* target, std::function<void(Object*)> fn);
  template <typename T>
  void AddPersistentListener(T* target, void (T::*method)()) {
    AddPersistentListener(static_cast<Object*>(target), [method](Object* o) { (static_cast<T*>(o)->*method)(); });
  }
  template <typename T, typename A, typename V>
  void AddPersistentListener(T* target, void (T::*method)(A), V arg) {
    AddPersistentListener(static_cast<Object*>(target),
                          [method, arg](Object* o) { (static_cast<T*>(o)->*method)(arg); });
  }
  // A method registered by name with the type registry, optionally with a text.
  void AddPersistentListener(Object* target, const std::string& method);
  void AddPersistentListener(Object* target, const std::string& method, const std::string& text);

  void Invoke();

  int GetRuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

 private:
  struct Runtime {
    ListenerId id;
    std::shared_ptr<detail::Life> owner;  // null: no owner to watch
    std::function<void()> fn;
  };
  struct Persistent {
    Ref<Object> target;
    std::function<void(Object*)> fn;
  };
  std::vector<Persistent> persistent_;
  std::vector<Runtime> runtime_;
  ListenerId nextId_ = 1;
};

}  // namespace eng
