#pragma once
#include "engine/core/component.h"
#include "engine/render/animator.h"

// A pad that throws what lands on its top back up along its own up
// direction at `launchSpeed`, keeping the sideways speed, and squashes as
// it does. What touches its sides or underside just meets a solid block.
class SpringPad : public eng::Behaviour {
  ENG_COMPONENT(SpringPad)

 public:
  float launchSpeed = 12;
  eng::Ref<eng::Animator> look;  // the picture, squashed on each launch
  int launches = 0;

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};
