#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace eng {
class HingeJoint2D;
}
class Enemy;

// One body part of an enemy ragdoll: hard contacts hurt the enemy and
// loosen its joints, a bullet passing through kills it.
class EnemyChildren : public eng::Behaviour {
  ENG_COMPONENT(EnemyChildren)

 public:
  eng::Prefab deathVFXTemplate;
  bool isDeathVFXEnabled = true;
  eng::Ref<Enemy> parentEnemy;
  eng::Ref<eng::HingeJoint2D> hingeJoint2d;

  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void ToggleDeathVFX(bool isEnabled) { isDeathVFXEnabled = isEnabled; }
  void DisableHingeLimit();

 private:
  void SpawnEffect();
};
