/*
 * Stores an event's callbacks and fires them. Each way of adding one ends as a stored function,
 * and Invoke walks copies of both lists, testing just before every call that the target or owner
 * still lives.
 */
#include "engine/ui/uievent.h"

#include <algorithm>

#include "engine/reflection/typeregistry.h"

namespace eng {

UIEvent::ListenerId UIEvent::AddListener(std::function<void()> fn) {
  ListenerId id = nextId_++;
  runtime_.push_back({id, nullptr, std::move(fn)});
  return id;
}

UIEvent::ListenerId UIEvent::AddListener(const Object* owner, std::function<void()> fn) {
  ListenerId id = nextId_++;
  // A null owner is stored as no owner, so such a listener runs until it is removed.
  runtime_.push_back({id, owner ? owner->life() : nullptr, std::move(fn)});
  return id;
}

void UIEvent::RemoveListener(ListenerId id) {
  std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; });
}

void UIEvent::AddPersistentListener(Object* target, std::function<void(Object*)> fn) {
  persistent_.push_back({Ref<Object>(target), std::move(fn)});
}

void UIEvent::AddPersistentListener(Object* target, const std::string& method) {
  // The name goes to the registry only when the event fires; adding does not check it.
  AddPersistentListener(target, [method](Object* o) { TypeRegistry::Get().Invoke(o, method); });
}

void UIEvent::AddPersistentListener(Object* target, const std::string& method, const std::string& text) {
  AddPersistentListener(target, [method, text](Object* o) { TypeRegistry::Get().Invoke(o, method, &text); });
}

void UIEvent::Invoke() {
  // Copies: a listener may rewire this event (or destroy its owner) while
  // the list is being walked.
  auto persistent = persistent_;
  auto runtime = runtime_;
  for (auto& p : persistent)
    if (Object* o = p.target.get()) p.fn(o);
  for (auto& r : runtime) {
    // Tested here, not when copying, since an earlier listener in this pass may have destroyed the
    // owner.
    if (r.owner && !r.owner->alive) continue;
    if (r.fn) r.fn();
  }
}

}  // namespace eng
