#pragma once
#include "engine/core/component.h"
#include "engine/math/vector2.h"

// Anything the player fires: it starts flying along a unit direction (or
// stays put for the zero vector).
class Projectile : public eng::Behaviour {
 public:
  virtual void Shoot(eng::Vector2 direction) = 0;
};
