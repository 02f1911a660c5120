/*
 * Keeps the scene's list of pools and finds, creates and removes entries by ID. Awake sets the
 * instance and adopts the predefined pools; the static calls then reach the list through
 * Instance(). The creating calls check for a null template first and then meet in Create, which
 * prefers a registered pool to building a new one. The list shares ownership of its pools, while
 * callers get raw pointers that do not keep a pool alive.
 */
#include "core/pool/fastpoolmanager.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"

namespace Tavoro::Core::Runtime::Pool {

namespace {
// Lets Pools() return a reference even when there is no manager.
const std::vector<std::shared_ptr<FastPool>> kNoPools;
}

void FastPoolManager::Awake() {
  if (instance_ && instance_.get() != this) {
    eng::Debug::LogError("You cannot have more than one instance of FastPoolManager in the scene!");
    return;
  }
  // Must be set before the loop: FindPool goes through Instance() and would find no duplicates
  // without it.
  instance_ = this;
  curTransform = transform();
  pools.clear();
  for (auto& pool : predefinedPools) {
    // Init runs before the ID is compared; null entries and pools whose Init fails are skipped
    // without a message.
    if (!pool || !pool->Init(curTransform.get())) continue;
    if (FindPool(pool->ID())) {
      eng::Debug::LogError(
          "FastPoolManager has a several pools with the same ID. Please make sure that all your pools have unique IDs");
      continue;
    }
    pools.push_back(pool);
  }
  predefinedPools.clear();
}

void FastPoolManager::OnDestroy() {
  // A rejected second manager also ends up here and must not unregister the first one.
  if (instance_.get() == this) instance_.Reset();
}

const std::vector<std::shared_ptr<FastPool>>& FastPoolManager::Pools() {
  FastPoolManager* m = Instance();
  return m ? m->pools : kNoPools;
}

FastPoolManager* FastPoolManager::Require() {
  FastPoolManager* m = Instance();
  if (!m) eng::Debug::LogError("There is no FastPoolManager in the scene");
  return m;
}

FastPool* FastPoolManager::FindPool(int32_t id) {
  FastPoolManager* m = Instance();
  if (!m) return nullptr;
  for (auto& p : m->pools)
    if (p->ID() == id) return p.get();
  return nullptr;
}

// Both the lookup and the registration rest on ID(). A custom pool is given the key; otherwise the
// key is the template's instance ID and is not passed on, so later lookups match only if the pool
// reports that same ID itself. For an existing pool the template, warm-up, preload and capacity
// arguments are ignored.
FastPool* FastPoolManager::Create(int32_t key, bool custom, eng::GameObject* sourceTemplate, bool warmOnLoad,
                                  int32_t preloadCount, int32_t capacity) {
  if (FastPool* existing = FindPool(key)) return existing;
  FastPoolManager* m = Require();
  if (!m) return nullptr;
  auto pool = custom ? std::make_shared<FastPool>(key, sourceTemplate, m->curTransform.get(), warmOnLoad,
                                                  preloadCount, capacity)
                     : std::make_shared<FastPool>(sourceTemplate, m->curTransform.get(), warmOnLoad, preloadCount,
                                                  capacity);
  // An invalid pool is released here and never enters the list.
  if (!pool->IsValid()) return nullptr;
  m->pools.push_back(pool);
  return pool.get();
}

FastPool* FastPoolManager::CreatePool(eng::GameObject* sourceTemplate, bool warmOnLoad, int32_t preloadCount,
                                      int32_t capacity) {
  if (!sourceTemplate) {
    eng::Debug::LogError("Creating pool with null object");
    return nullptr;
  }
  return Create(sourceTemplate->GetInstanceID(), false, sourceTemplate, warmOnLoad, preloadCount, capacity);
}

FastPool* FastPoolManager::CreatePool(int32_t id, eng::GameObject* sourceTemplate, bool warmOnLoad,
                                      int32_t preloadCount, int32_t capacity) {
  if (!sourceTemplate) {
    eng::Debug::LogError("Creating pool with null object");
    return nullptr;
  }
  return Create(id, true, sourceTemplate, warmOnLoad, preloadCount, capacity);
}

FastPool* FastPoolManager::GetPool(eng::GameObject* sourceTemplate, bool) {
  // Five is the preload for a pool first reached through its object; the component and custom-ID
  // forms pass 0. Whichever call creates the pool settles the count, as later calls get the
  // existing pool.
  return GetPool(sourceTemplate, 5, true);
}

FastPool* FastPoolManager::GetPool(eng::GameObject* sourceTemplate, int32_t preloadCount, bool) {
  if (!sourceTemplate) {
    eng::Debug::LogError("Trying to get pool for null object");
    return nullptr;
  }
  return Create(sourceTemplate->GetInstanceID(), false, sourceTemplate, true, preloadCount, 0);
}

FastPool* FastPoolManager::GetPool(int32_t id, eng::GameObject* sourceTemplate, bool) {
  if (!sourceTemplate) {
    eng::Debug::LogError("Trying to get pool for null object");
    return nullptr;
  }
  return Create(id, true, sourceTemplate, true, 0, 0);
}

FastPool* FastPoolManager::GetPool(eng::Component* component, bool) {
  if (!component || !component->gameObject()) {
    eng::Debug::LogError("Trying to get pool for null object");
    return nullptr;
  }
  return Create(component->gameObject()->GetInstanceID(), false, component->gameObject(), true, 0, 0);
}

void FastPoolManager::CreatPoolIfNotExisted(eng::GameObject* sourceTemplate, bool warmOnLoad, int32_t preloadCount,
                                            int32_t capacity) {
  // Unlike CreatePool, a null template is ignored without an error line.
  if (!sourceTemplate) return;
  Create(sourceTemplate->GetInstanceID(), false, sourceTemplate, warmOnLoad, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(FastPool* pool) {
  if (!pool) return;
  // The cache is emptied even when no manager is left to unregister the pool from.
  pool->ClearCache();
  // Read the id first: the list may hold the pool's last reference, and
  // erasing frees it while the rest of the list is still being matched.
  const int32_t id = pool->ID();
  if (FastPoolManager* m = Instance())
    std::erase_if(m->pools, [id](const std::shared_ptr<FastPool>& p) { return p->ID() == id; });
}

eng::Routine FastPoolManager::CoDestroyPoolSlowly() {
  // A copy: pools registered meanwhile wait for the next call.
  std::vector<std::shared_ptr<FastPool>> list = pools;
  // The copied shared pointers also keep a pool alive if DestroyPool unregisters it while this
  // routine is suspended.
  for (auto& pool : list) {
    eng::Coroutine running = StartCoroutine(pool->CoClearCache());
    co_await running;
  }
}

}  // namespace Tavoro::Core::Runtime::Pool

using Tavoro::Core::Runtime::Pool::FastPoolManager;
ENG_REGISTER(Tavoro.Core.Runtime, "Tavoro.Core.Runtime.Pool", FastPoolManager, eng::Behaviour) {}
