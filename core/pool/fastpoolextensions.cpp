/*
 * Takes objects from a pool or returns them, by resolving a template, component, ID or pool
 * pointer to one FastPool and forwarding the call. Lookups that have a template or component go
 * through GetPool, which creates and registers a missing pool, so even a return can create one. A
 * return by bare ID uses FindPool and never creates. When no pool results, instantiation gives
 * null and destruction leaves the object as it was.
 */
#include "core/pool/fastpoolextensions.h"

#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::Pool::FastPoolExtensions {

eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, eng::Transform* parentTransform) {
  FastPool* pool = FastPoolManager::GetPool(sourceTemplate, false);
  return pool ? pool->FastInstantiate(parentTransform) : nullptr;
}

eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, eng::Vector3 position, eng::Quaternion rotation,
                                 eng::Transform* parentTransform) {
  FastPool* pool = FastPoolManager::GetPool(sourceTemplate, false);
  return pool ? pool->FastInstantiate(position, rotation, parentTransform) : nullptr;
}

// The ID alone picks the pool: if poolID is already registered, that pool serves the call and
// sourceTemplate is not compared with it.
eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, int32_t poolID, eng::Transform* parentTransform) {
  FastPool* pool = FastPoolManager::GetPool(poolID, sourceTemplate, false);
  return pool ? pool->FastInstantiate(parentTransform) : nullptr;
}

eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, int32_t poolID, eng::Vector3 position,
                                 eng::Quaternion rotation, eng::Transform* parentTransform) {
  FastPool* pool = FastPoolManager::GetPool(poolID, sourceTemplate, false);
  return pool ? pool->FastInstantiate(position, rotation, parentTransform) : nullptr;
}

void FastDestroy(eng::GameObject* objectToDestroy, eng::GameObject* sourceTemplate) {
  if (FastPool* pool = FastPoolManager::GetPool(sourceTemplate, false)) pool->FastDestroy(objectToDestroy);
}

void FastDestroy(eng::GameObject* objectToDestroy, eng::Component* sourceComponent) {
  if (FastPool* pool = FastPoolManager::GetPool(sourceComponent, false)) pool->FastDestroy(objectToDestroy);
}

void FastDestroy(eng::GameObject* objectToDestroy, FastPool* pool) {
  if (pool) pool->FastDestroy(objectToDestroy);
}

void FastDestroy(eng::GameObject* objectToDestroy, int32_t poolID) {
  // There is no template here to build a pool from, so an unknown ID can only be reported.
  FastPool* pool = FastPoolManager::FindPool(poolID);
  if (!pool) {
    eng::Debug::LogError(eng::Concat("There is no pool with the ID ", poolID));
    return;
  }
  pool->FastDestroy(objectToDestroy);
}

}  // namespace Tavoro::Core::Runtime::Pool::FastPoolExtensions
