#pragma once
#include "engine/core/component.h"
#include "engine/core/treeversion.h"

namespace eng {

class GameObject;

// Fades and locks a part of the UI. Nested groups combine: alphas multiply,
// and interactable / blocksRaycasts hold only when every group above agrees,
// up to a group with ignoreParentGroups. A disabled group has no effect.
class CanvasGroup : public Behaviour {
  ENG_COMPONENT(CanvasGroup)

 public:
  CanvasGroup() : Behaviour(Kind::CanvasGroup) {}

  float alpha = 1;
  bool interactable = true;
  TreeField<bool> blocksRaycasts = true;
  TreeField<bool> ignoreParentGroups = false;

  // The combined effect of every group on `go` and its parents.
  struct Combined {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Combined For(const GameObject* go);
};

}  // namespace eng
