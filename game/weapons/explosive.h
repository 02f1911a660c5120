#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
}  // namespace eng

// The push and the harm of one explosion, collider by collider: enemies and
// hostages caught in it are hurt and thrown, plain bodies pushed away from
// the centre. Rockets, grenades and bombs each carry one.
class Explosive : public eng::Behaviour {
  ENG_COMPONENT(Explosive)

 public:
  static constexpr float kDamage = 50;
  // However many blasts of one frame push a body, together they speed it up
  // by at most this (world units per second): a chain of thirty would
  // otherwise throw a ragdoll at thousands of units a second.
  static constexpr float kMaxBlastSpeed = 50;

  float force = 800;
  eng::Prefab deathVFXTemplate;
  bool isDeathVFXEnabled = true;

  void Start() override;

  // 50 damage to the enemy owning `obj`, which stops counting toward the
  // win whether or not it dies, then the death effect and a push.
  void HandleEnemy(eng::Collider2D& obj);
  // The same for a hostage, and the level is lost whatever its health.
  void HandleHostage(eng::Collider2D& obj);
  // Pushes the body on obj's own object, if it has one.
  void ApplyForceToObject(eng::Collider2D& obj);
  void ToggleDeathVFX(bool isEnabled) { isDeathVFXEnabled = isEnabled; }

 private:
  // A continuous force of `force` straight away from the centre, the same at
  // every distance; nothing for a body exactly at the centre. Added to the
  // other pushes of this frame, up to kMaxBlastSpeed.
  void Push(eng::Rigidbody2D& body);
  // Damage, report, death effect and push for the ragdoll owning `obj`.
  template <typename Owner, typename Report>
  void Catch(eng::Collider2D& obj, Report report);
};
