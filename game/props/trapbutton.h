#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"

// A push button that a bullet passing through slides to its pressed place.
class TrapButton : public eng::Behaviour {
  ENG_COMPONENT(TrapButton)

 public:
  eng::Ref<eng::Transform> pressedPosition;
  float pressSpeed = 1;
  bool isPressed = false;

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
