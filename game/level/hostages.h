#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/render/sprite.h"

// The root of a hostage ragdoll. A hostage never helps to win: the moment
// it dies the level is lost.
class Hostages : public eng::Behaviour {
  ENG_COMPONENT(Hostages)

 public:
  float maxHealth = 5;
  float damageThreshold = 1;
  eng::Ref<eng::GameObject> head;
  eng::Sprite deadHeadSprite;
  float currentHealth = 5;
  bool isDied = false;

  void Awake() override;

  void TakeDamage(float damageAmount);
  void ActivateDeadSprite();
  void DisableChildrenHingeLimits();
};
