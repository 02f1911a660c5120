#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pool/fastpool.h"
#include "engine/core/component.h"

namespace Tavoro::Core::Runtime::Pool {

// The scene's registry of FastPools by id. The first manager created becomes
// Instance; every static operation goes through it. Pools it creates live
// under its own transform. A missing pool is always created by GetPool (the
// createIfNotExists flags are kept for callers written against them).
class FastPoolManager : public eng::Behaviour {
  ENG_COMPONENT(FastPoolManager)

 public:
  // Pools configured by the scene, registered (and emptied from here) in Awake.
  std::vector<std::shared_ptr<FastPool>> predefinedPools;

  static FastPoolManager* Instance() { return instance_.get(); }
  // Registered pools, in the order they were registered.
  static const std::vector<std::shared_ptr<FastPool>>& Pools();

  static FastPool* CreatePool(eng::GameObject* sourceTemplate, bool warmOnLoad = true, int32_t preloadCount = 0,
                              int32_t capacity = 0);
  static FastPool* CreatePool(int32_t id, eng::GameObject* sourceTemplate, bool warmOnLoad = true,
                              int32_t preloadCount = 0, int32_t capacity = 0);
  template <typename T>
  static FastPool* CreatePoolC(T* component, bool warmOnLoad = true, int32_t preloadCount = 0, int32_t capacity = 0) {
    if (!component) return nullptr;
    return CreatePool(component->gameObject(), warmOnLoad, preloadCount, capacity);
  }
  static FastPool* GetPool(eng::GameObject* sourceTemplate, bool createIfNotExists = true);
  static FastPool* GetPool(eng::GameObject* sourceTemplate, int32_t preloadCount, bool createIfNotExists);
  static FastPool* GetPool(int32_t id, eng::GameObject* sourceTemplate, bool createIfNotExists = true);
  static FastPool* GetPool(eng::Component* component, bool createIfNotExists = true);
  // The pool registered under `id`, or null; never creates.
  static FastPool* FindPool(int32_t id);
  static void CreatPoolIfNotExisted(eng::GameObject* sourceTemplate, bool warmOnLoad, int32_t preloadCount,
                                    int32_t capacity);
  static void DestroyPool(FastPool* pool);

  // Empties every registered pool, one object per frame, pool after pool.
  // The pools stay registered.
  eng::Routine CoDestroyPoolSlowly();

  void Awake() override;
  void OnDestroy() override;

 private:
  static FastPool* Create(int32_t key, bool custom, eng::GameObject* sourceTemplate, bool warmOnLoad,
                          int32_t preloadCount, int32_t capacity);
  static FastPoolManager* Require();

  static inline eng::Ref<FastPoolManager> instance_;
  std::vector<std::shared_ptr<FastPool>> pools;
  eng::Ref<eng::Transform> curTransform;
};

}  // namespace Tavoro::Core::Runtime::Pool
