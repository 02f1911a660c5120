/*
 * Reuses scene objects instead of creating and destroying them. FastInstantiate pops the stack or
 * clones the template; FastDestroy switches an object off and pushes it, or really destroys it
 * when the pool is full. Init has to come first: it fixes the id and root, makes the inactive copy
 * if asked, and fills the stack through FastDestroy. Stack entries are references that read as
 * null once their object is gone, so they are checked when popped.
 */
#include "core/pool/fastpool.h"

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace Tavoro::Core::Runtime::Pool {

FastPool::FastPool(eng::GameObject* source, eng::Transform* rootTransform, bool warmOnLoad, int32_t preloadCount,
                   int32_t capacity)
    : sourceTemplate(source), Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad) {
  Init(rootTransform);
}

FastPool::FastPool(int32_t id, eng::GameObject* source, eng::Transform* rootTransform, bool warmOnLoad,
                   int32_t preloadCount, int32_t capacity)
    : sourceTemplate(source),
      Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad),
      useCustomID(true),
      customID(id) {
  Init(rootTransform);
}

std::string FastPool::Name() const { return sourceTemplate ? sourceTemplate->name() : std::string(); }

bool FastPool::Init(eng::Transform* rootTransform) {
  if (!sourceTemplate) {
    eng::Debug::LogError("Creating pool with null prefab!");
    isValid_ = false;
    return false;
  }
  cache.clear();
  // A negative count cast to size_t would ask for a huge reservation.
  cache.reserve(PreloadCount > 0 ? static_cast<size_t>(PreloadCount) : 0);
  parentTransform = rootTransform;
  // Read before the copy below replaces the template, so the id is that of the original object.
  id_ = useCustomID ? customID : sourceTemplate->GetInstanceID();
  if (WarmOnLoad) {
    eng::GameObject* copy = MakeClone(eng::Vector3::zero(), eng::Quaternion::identity(), rootTransform);
    if (copy) {
      copy->SetName(sourceTemplate->name() + "_SceneSource");
      copy->SetActive(false);
      // From here on Name() returns the copy's name, with its suffix. If cloning failed, the
      // original stays the source.
      sourceTemplate = copy;
    }
  }
  // Preloading obeys Capacity: with a count of 10 and a capacity of 4, ten are cloned, four kept
  // and six destroyed.
  for (int32_t i = 0; i < PreloadCount; ++i)
    FastDestroy(MakeClone(eng::Vector3::zero(), eng::Quaternion::identity(), nullptr));
  isValid_ = true;
  return true;
}

eng::GameObject* FastPool::MakeClone(eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent) {
  eng::GameObject* go = eng::Instantiate(eng::Prefab(sourceTemplate.get()), position, rotation);
  // The given place becomes local to the parent.
  if (go && parent) go->transform()->SetParent(parent, false);
  return go;
}

eng::GameObject* FastPool::FastInstantiate(eng::Transform* parent) {
  return FastInstantiate(eng::Vector3::zero(), eng::Quaternion::identity(), parent);
}

eng::GameObject* FastPool::FastInstantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent) {
  while (!cache.empty()) {
    // Taken off the stack before anything is activated or notified, so a handler that asks this
    // pool for an object gets a different one.
    eng::Ref<eng::GameObject> ref = std::move(cache.back());
    cache.pop_back();
    eng::GameObject* go = ref.get();
    if (!go) {
      eng::Debug::LogWarning("The pool with the " + Name() +
                             " prefab contains null entry. Don't destroy cached items manually!");
      continue;
    }
    eng::Transform* t = go->transform();
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    // With no parent given, the object keeps the one it has, and the position is local to that.
    if (parent) t->SetParent(parent, false);
    go->SetActive(true);
    Notify(go, true);
    return go;
  }
  // A fresh clone gets no notification here; only objects from the stack do.
  eng::GameObject* go = MakeClone(position, rotation, parent);
  // Clones of the inactive scene copy start inactive.
  if (go && WarmOnLoad) go->SetActive(true);
  return go;
}

void FastPool::FastDestroy(eng::GameObject* sceneObject) {
  if (!sceneObject || !sceneObject->IsAlive()) {
    eng::Debug::LogWarning("Attempt to destroy a null object");
    return;
  }
  // Zero or less skips this test, so the stack may grow without limit.
  if (Capacity > 0 && static_cast<int32_t>(cache.size()) >= Capacity) {
    eng::Destroy(sceneObject);
    return;
  }
  cache.emplace_back(sceneObject);
  if (ParentOnCache && parentTransform) sceneObject->transform()->SetParent(parentTransform.get(), false);
  // Sent before switching off, just as taking switches on before sending, so handlers don't find
  // the object turned off by the pool.
  Notify(sceneObject, false);
  sceneObject->SetActive(false);
}

void FastPool::Notify(eng::GameObject* go, bool taken) const {
  static const std::string kTaken = "OnFastInstantiate";
  static const std::string kReturned = "OnFastDestroy";
  switch (NotificationType) {
    case PoolItemNotificationType::None: break;
    case PoolItemNotificationType::Interface: {
      // Copy: a handler may add or remove components.
      std::vector<eng::Ref<eng::Component>> comps;
      // References, not raw pointers: a component destroyed by an earlier handler reads as null,
      // and the cast then skips it.
      for (auto& c : go->components()) comps.emplace_back(c.get());
      for (auto& c : comps)
        if (auto* item = dynamic_cast<IFastPoolItem*>(c.get())) {
          if (taken) item->OnFastInstantiate();
          else item->OnFastDestroy();
        }
      break;
    }
    case PoolItemNotificationType::SendMessage: go->SendMessage(taken ? kTaken : kReturned); break;
    case PoolItemNotificationType::BroadcastMessage: go->BroadcastMessage(taken ? kTaken : kReturned); break;
  }
}

void FastPool::ClearCache() {
  while (!cache.empty()) {
    eng::Ref<eng::GameObject> ref = std::move(cache.back());
    cache.pop_back();
    if (ref) eng::Destroy(ref.get());
  }
}

// The lock gives null for a pool not held by a shared_ptr, where shared_from_this would throw.
// Such a pool must outlive the routine.
eng::Routine FastPool::CoClearCache() { return ClearSlowly(weak_from_this().lock(), this); }

eng::Routine FastPool::ClearSlowly([[maybe_unused]] std::shared_ptr<FastPool> keep, FastPool* self) {
  // `keep` holds a shared pool alive while the routine runs.
  while (!self->cache.empty()) {
    co_await eng::EndOfFrame{};
    // Checked again because the stack may have been emptied during the wait, and back() on an
    // empty vector is undefined.
    if (self->cache.empty()) break;
    eng::Ref<eng::GameObject> ref = std::move(self->cache.back());
    self->cache.pop_back();
    if (ref) eng::Destroy(ref.get());
  }
}

}  // namespace Tavoro::Core::Runtime::Pool
