/*
 * Passes component calls on to the owning game object and to the shared Runtime. Name, tag and
 * transform come from the game object, with an empty or null result when there is none. Routines
 * and delayed calls are started in the Runtime with the behaviour as their owner, and enabling
 * reaches it only on an active object.
 */
#include "engine/core/component.h"

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/treeversion.h"

namespace eng {

// Copies only the kind: the clone begins with no game object, clear lifecycle flags and list slots
// of -1, so it does not pass for the registered original.
Component::Component(const Component& o) : Object(o), kind_(o.kind_) {}

Component::~Component() = default;

// Reached when a type has no override; the bit set here tells the frame loop to drop the component
// from that hook's list.
void Component::FixedUpdate() { runFlags_ |= Runtime::kFixedUpdateHook; }
void Component::Update() { runFlags_ |= Runtime::kUpdateHook; }
void Component::LateUpdate() { runFlags_ |= Runtime::kLateUpdateHook; }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

void Component::SetName(std::string n) {
  if (gameObject_) gameObject_->SetName(std::move(n));
}

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && gameObject_ && gameObject_->activeInHierarchy() && IsEnabledFlag();
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  TreeVersion::Bump();
  // On an inactive object only the stored flag changes, and isActiveAndEnabled reads it later.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  if (on) Runtime::Get().Activate(this);
  else Runtime::Get().Deactivate(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  return Coroutine(Runtime::Get().StartRoutine(this, std::move(routine)));
}

void Behaviour::StopCoroutine(const Coroutine& c) {
  if (c.state()) Runtime::Get().StopRoutine(c.state());
}

void Behaviour::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(this); }

void Behaviour::Invoke(const std::string& method, float delaySeconds) {
  // The -1 stands where a repeating call passes its interval.
  Runtime::Get().AddInvoke(this, method, delaySeconds, -1);
}

void Behaviour::InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
  Runtime::Get().AddInvoke(this, method, delaySeconds, repeatSeconds);
}

void Behaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Runtime::Get().CancelInvokes(this, &method); }
bool Behaviour::IsInvoking(const std::string& method) const { return Runtime::Get().IsInvoking(this, method); }

}  // namespace eng
