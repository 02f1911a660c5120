#pragma once
#include "engine/core/component.h"

namespace eng {
class ParticleSystem;
}

// Removes an effect's object once its particles are all gone.
class DestroyPS : public eng::Behaviour {
  ENG_COMPONENT(DestroyPS)

 public:
  eng::Ref<eng::ParticleSystem> ps;

  void Update() override;
  void DestroySelf();
};
