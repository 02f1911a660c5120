/*
 * Turns the object about its z axis by a frame-time step each frame until the steps add up to a
 * full circle.
 */
#include "game/weapons/rotatearm.h"

#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

void RotateArm::ArmRotate() { StartCoroutine(Spin()); }

eng::Routine RotateArm::Spin() {
  float turned = 0;
  while (turned < 360) {
    float step = rotationSpeed * eng::Time::deltaTime;
    transform()->Rotate({0, 0, step});
    turned += step;
    co_await eng::NextFrame{};
  }
  // The last step can overshoot: at 1080 degrees per second and frames of 0.1 s the sum goes 324,
  // then 432, so the rotation is set outright.
  transform()->SetRotation(eng::Quaternion::identity());
}

ENG_REGISTER(Game, "", RotateArm, eng::Behaviour) {
  t.Field("rotationSpeed", &RotateArm::rotationSpeed).Method("ArmRotate", &RotateArm::ArmRotate);
}
