#pragma once
#include "engine/core/component.h"

// A constant clockwise spin.
class RotateObject : public eng::Behaviour {
  ENG_COMPONENT(RotateObject)

 public:
  float rotationSpeed = 50;  // degrees per second

  void Update() override;
};
