#pragma once
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace eng {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace eng
class Hostages;

// One body part of a hostage. Parts may be placed held still (kinematic);
// the first hard knock or a bullet lets the whole ragdoll go.
class HostagesChild : public eng::Behaviour {
  ENG_COMPONENT(HostagesChild)

 public:
  eng::Prefab deathVFXTemplate;
  bool isDeathVFXEnabled = true;
  eng::Ref<Hostages> parentHostages;
  eng::Ref<eng::HingeJoint2D> hingeJoint2d;
  eng::Ref<eng::Rigidbody2D> rb;

  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  void ToggleDeathVFX(bool isEnabled) { isDeathVFXEnabled = isEnabled; }
  void DisableHingeLimit();

 private:
  void SpawnEffect();
};
