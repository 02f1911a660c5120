#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"

namespace eng {

// Components of type T on active objects, in creation order. Objects in a
// hierarchy that is being destroyed are not found.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Runtime::Get().components()) {
    if (!c || !c->IsAlive() || !c->gameObject() || c->gameObject()->beingDestroyed()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) out.push_back(t);
  }
  return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Runtime::Get().components()) {
    if (!c || !c->IsAlive() || !c->gameObject() || c->gameObject()->beingDestroyed()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = ComponentCast<T>(c)) return t;
  }
  return nullptr;
}

}  // namespace eng
