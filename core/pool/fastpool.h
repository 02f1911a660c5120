#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace Tavoro::Core::Runtime::Pool {

// How a pool tells an object it was taken out or put back.
enum class PoolItemNotificationType : int32_t {
  None = 0,
  Interface = 1,         // IFastPoolItem components of the object itself, in component order
  SendMessage = 2,       // "OnFastInstantiate"/"OnFastDestroy" messages to the object itself
  BroadcastMessage = 3,  // the same messages to the object and all its descendants
};

// Components that want to hear when their object leaves or enters a pool.
class IFastPoolItem {
 public:
  virtual ~IFastPoolItem() = default;
  virtual void OnFastInstantiate() = 0;
  virtual void OnFastDestroy() = 0;
};

// Scene objects cloned from one template. Returned objects are deactivated
// and kept on a stack; taking one reactivates the most recently returned one,
// or clones a new one when none is left. With WarmOnLoad the pool clones
// from an inactive copy of the template kept under its root ("_SceneSource"),
// so later changes to the original do not leak into the clones.
class FastPool : public std::enable_shared_from_this<FastPool> {
 public:
  // An unconfigured pool, for predefined pools filled in by scene builders:
  // set the public settings, then Init.
  FastPool() = default;
  FastPool(eng::GameObject* sourceTemplate, eng::Transform* rootTransform, bool warmOnLoad, int32_t preloadCount,
           int32_t capacity);
  FastPool(int32_t id, eng::GameObject* sourceTemplate, eng::Transform* rootTransform, bool warmOnLoad,
           int32_t preloadCount, int32_t capacity);
  FastPool(const FastPool&) = delete;
  FastPool& operator=(const FastPool&) = delete;

  // Settings (serialised for predefined pools).
  eng::Ref<eng::GameObject> sourceTemplate;
  int32_t Capacity = 0;  // most objects kept in the cache; 0 or less: no limit
  int32_t PreloadCount = 0;
  PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
  bool WarmOnLoad = true;
  bool ParentOnCache = false;  // returned objects move under the pool's root
  bool useCustomID = false;
  int32_t customID = -1;

  bool Init(eng::Transform* rootTransform);

  int32_t ID() const { return id_; }
  bool IsValid() const { return isValid_; }
  std::string Name() const;
  int32_t Cached() const { return static_cast<int32_t>(cache.size()); }
  eng::Transform* ParentTransform() const { return parentTransform.get(); }

  eng::GameObject* FastInstantiate(eng::Transform* parent = nullptr);
  eng::GameObject* FastInstantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent = nullptr);
  void FastDestroy(eng::GameObject* sceneObject);
  template <typename T>
  void FastDestroy(T* component) {
    FastDestroy(component ? component->gameObject() : nullptr);
  }

  // Destroys every cached object now.
  void ClearCache();
  // Destroys the cached objects one per frame (at the end of each frame), to
  // keep frames short. Start it on a behaviour.
  eng::Routine CoClearCache();

 private:
  static eng::Routine ClearSlowly(std::shared_ptr<FastPool> keep, FastPool* self);
  eng::GameObject* MakeClone(eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent);
  void Notify(eng::GameObject* go, bool taken) const;

  int32_t id_ = 0;
  bool isValid_ = false;
  std::vector<eng::Ref<eng::GameObject>> cache;
  eng::Ref<eng::Transform> parentTransform;
};

}  // namespace Tavoro::Core::Runtime::Pool
