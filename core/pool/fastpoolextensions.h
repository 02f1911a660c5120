#pragma once
#include <cstdint>

#include "core/pool/fastpoolmanager.h"
#include "engine/core/transform.h"

// Shortcuts on a template object: find (or create) its pool and take from
// or return to it.
namespace Tavoro::Core::Runtime::Pool::FastPoolExtensions {

eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, eng::Transform* parentTransform = nullptr);
eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, eng::Vector3 position, eng::Quaternion rotation,
                                 eng::Transform* parentTransform = nullptr);
eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, int32_t poolID,
                                 eng::Transform* parentTransform = nullptr);
eng::GameObject* FastInstantiate(eng::GameObject* sourceTemplate, int32_t poolID, eng::Vector3 position,
                                 eng::Quaternion rotation, eng::Transform* parentTransform = nullptr);

// Component forms: the matching component of the object taken from the pool
// of the component's object.
template <typename T>
T* FastInstantiate(T* sourceComponent, eng::Transform* parentTransform = nullptr) {
  if (!sourceComponent) return nullptr;
  eng::GameObject* go = FastInstantiate(sourceComponent->gameObject(), parentTransform);
  return go ? go->GetComponent<T>() : nullptr;
}
template <typename T>
T* FastInstantiate(T* sourceComponent, eng::Vector3 position, eng::Quaternion rotation,
                   eng::Transform* parentTransform = nullptr) {
  if (!sourceComponent) return nullptr;
  eng::GameObject* go = FastInstantiate(sourceComponent->gameObject(), position, rotation, parentTransform);
  return go ? go->GetComponent<T>() : nullptr;
}

void FastDestroy(eng::GameObject* objectToDestroy, eng::GameObject* sourceTemplate);
void FastDestroy(eng::GameObject* objectToDestroy, eng::Component* sourceComponent);
void FastDestroy(eng::GameObject* objectToDestroy, FastPool* pool);
// The id must be registered (an unknown id gives an error line).
void FastDestroy(eng::GameObject* objectToDestroy, int32_t poolID);

}  // namespace Tavoro::Core::Runtime::Pool::FastPoolExtensions
