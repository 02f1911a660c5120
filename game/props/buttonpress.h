#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"

class Bom;

// A one-shot switch: the first thing to touch it, whatever it is, sets off
// its bomb, removes one object and reveals another; then the switch is gone.
class ButtonPress : public eng::Behaviour {
  ENG_COMPONENT(ButtonPress)

 public:
  eng::Ref<Bom> bom;
  eng::Ref<eng::GameObject> trapObject1;  // removed
  eng::Ref<eng::GameObject> trapObject2;  // revealed

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  void Press();
};
