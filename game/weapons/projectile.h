#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

// Anything the player fires: it starts flying along a unit direction (or
// stays put for the zero vector).
class Projectile : public eng::Behaviour {
 public:
  virtual void Shoot(eng::Vector2 direction) = 0;

  // What the gun and the bazooka do on a shot: the aim is taken from the
  // weapon's pivot toward the pointer's world point, and the projectile is
  // created at the muzzle with no rotation and sent on its way. None without
  // a main camera or a template.
  static Projectile* FireTowardPointer(const eng::Prefab& projectileTemplate, eng::Vector3 pivot, eng::Vector3 muzzle);
  // The pointer's world point (the main camera's plane), or none.
  static bool PointerWorld(eng::Vector3& out);
};
