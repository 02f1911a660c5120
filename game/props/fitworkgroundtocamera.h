#pragma once
#include "engine/core/component.h"

namespace eng {
class Camera;
}

// Centres a backdrop on the main camera and scales it to fit inside the
// view with its aspect kept. The backdrop's sprite is a hundredth of a world
// unit at scale 1.
class FitWorkgroundToCamera : public eng::Behaviour {
  ENG_COMPONENT(FitWorkgroundToCamera)

 public:
  eng::Ref<eng::Camera> mainCamera;

  void Start() override;
};
