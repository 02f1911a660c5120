#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"

// Spins the throwing arm once around after a throw, then leaves it
// unrotated.
class RotateArm : public eng::Behaviour {
  ENG_COMPONENT(RotateArm)

 public:
  float rotationSpeed = 1080;  // degrees per second

  void ArmRotate();
  eng::Routine Spin();
};
