#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"

class Explosive;

// A bomb: a bullet sets it off at once; hard knocks wear its health down
// until it goes off; switches and other explosions set it off too. Whoever
// sets it off removes it.
class Bom : public eng::Behaviour {
  ENG_COMPONENT(Bom)

 public:
  float maxHealth = 10;
  float damageThreshold = 1;
  eng::Prefab explosionEffect;
  eng::Prefab destroyVFXTemplate;
  float currentHealth = 10;
  float radius = 4;
  bool hasExploded = false;
  eng::Ref<Explosive> explosive;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

  // The sweep, once; it does not remove the bomb.
  void Explode();
  void TakeDamage(float damageAmount);
};
