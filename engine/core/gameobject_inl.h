/*
 * Finds components by type through an object's subtree or up its chain of parents. The searches
 * below an object share one depth-first walk, which either gathers the matches or stops at the
 * first, and the versions on Component forward to the owning object.
 */
#pragma once
// Template bodies that need both GameObject and Transform.
#include "engine/core/transform.h"

namespace eng {

namespace detail {
template <typename T>
void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  // An inactive object ends the search of its whole branch, since nothing under it can be active.
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* t = ComponentCast<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  for (Transform* child : go->transform()->children()) {
    CollectInChildren(child->gameObject(), includeInactive, out, firstOnly);
    // The recursion shares out, so a match deeper down stops the siblings too.
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace detail

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(this, includeInactive, out, false);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  // Starts at the object itself, so its own component wins over a parent's.
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  // Attach sets gameObject_ after construction, so a component's constructor cannot use these
  // searches.
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace eng
