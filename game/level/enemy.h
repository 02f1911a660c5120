#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/render/sprite.h"

namespace eng {
class Collider2D;
}

// The root of an enemy ragdoll: its health, its face, and the report to the
// level controller when it dies. The body parts (EnemyChildren) turn hits
// into calls on this.
class Enemy : public eng::Behaviour {
  ENG_COMPONENT(Enemy)

 public:
  float maxHealth = 5;
  float damageThreshold = 1;  // contact speed that must be exceeded to hurt
  eng::Ref<eng::GameObject> head;
  eng::Sprite deadHeadSprite;
  float currentHealth = 5;
  bool isDied = false;

  void Awake() override;

  void TakeDamage(float damageAmount);
  // A bullet kills outright without touching health: the enemy is reported
  // dead, and later contact damage may still run its course.
  void OnBulletHit(eng::Collider2D& other);
  void ActivateDeadSprite();
  void DisableChildrenHingeLimits();
};
