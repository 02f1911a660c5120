#pragma once
#include "engine/core/component.h"

namespace eng {
class Rigidbody2D;
}

// A box that hangs where the level put it until a bullet hits it; then it
// falls and tumbles for good.
class FallBox : public eng::Behaviour {
  ENG_COMPONENT(FallBox)

 public:
  eng::Ref<eng::Rigidbody2D> rb;

  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};
