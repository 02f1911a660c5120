#pragma once
#include "engine/core/prefab.h"
#include "engine/math/vector2.h"
#include "game/weapons/projectile.h"

namespace eng {
class Rigidbody2D;
}

// A bullet: flies straight at a fixed speed, bounces off walls and boxes a
// fixed number of times (breaking destructible boxes), passes through
// ragdolls shoving them, and vanishes at the first bounce surface once its
// bounces are used up.
class Bullet : public Projectile {
  ENG_COMPONENT(Bullet)

 public:
  eng::Ref<eng::Rigidbody2D> rb;
  float bounceNumber = 3;
  float speed = 20;
  eng::Prefab destroyVFXTemplate;
  eng::Vector2 direction;

  void Start() override;
  void Shoot(eng::Vector2 dir) override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  static bool IsBounceSurface(const std::string& tag);
};
