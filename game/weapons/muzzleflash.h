#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {
class SpriteRenderer;
}

// What a shot looks like at the weapon: a flash at the muzzle that fades in
// a few frames, and the arm kicked back along its barrel, easing home. It
// sits on the arm, which stays up when the bazooka hands back to the gun;
// the flash is not the arm's child, since the arm's children are its weapons.
class MuzzleFlash : public eng::Behaviour {
  ENG_COMPONENT(MuzzleFlash)

 public:
  eng::Ref<eng::SpriteRenderer> flash;  // outside the arm, placed at each shot
  eng::Vector3 flashOffset{0, -1.05f, 0};  // the muzzle, in kicked's own space
  eng::Ref<eng::Transform> kicked;  // what recoils: the arm or the weapon
  eng::Vector3 kickAxis{1, 0, 0};   // the barrel, in kicked's own axes
  float kick = 0.12f;               // world units back at the shot
  float duration = 0.1f;            // seconds for flash and kick to fade

  void Awake() override;
  void Update() override;
  void Flash();

 private:
  eng::Vector3 rest_;
  float left_ = 0;
};
