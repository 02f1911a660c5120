#pragma once
#include "engine/core/prefab.h"
#include "game/weapons/projectile.h"

class Explosive;

// The bazooka's rocket: flies straight, nose first, and explodes on its
// first contact with anything.
class Rocket : public Projectile {
  ENG_COMPONENT(Rocket)

 public:
  eng::Prefab explosionEffect;
  eng::Prefab destroyVFXTemplate;
  float speed = 8;
  float radius = 5;
  eng::Ref<Explosive> explosive;

  void Start() override;
  void Shoot(eng::Vector2 direction) override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

  // The sweep; the caller removes the rocket.
  void Explode();
};
