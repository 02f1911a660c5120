#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector3.h"

// A short shake of the camera on each explosion, stronger for a bigger one.
// It only shows in what is drawn: the camera is back in place before the
// next frame's aiming reads it, so a shake never moves a shot. The setting
// "camera.shake" (on by default) turns it off.
class CameraShake : public eng::Behaviour {
  ENG_COMPONENT(CameraShake)

 public:
  static inline eng::Ref<CameraShake> Instance;
  static constexpr float kMaxOffset = 0.35f;  // world units at full strength
  static constexpr float kDecay = 2.5f;       // strength lost per second

  bool on = true;
  float trauma = 0;  // 0..1

  void Awake() override;
  void LateUpdate() override;

  // An explosion of `radius` world units somewhere in the level.
  static void Shake(float radius);

 private:
  eng::Routine PutBack(eng::Vector3 rest);
};
