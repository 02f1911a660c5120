#pragma once
#include "core/process/process.h"
#include "engine/core/transform.h"

namespace Tavoro::Core::Runtime::Process {

// Moves a transform in world space from one point to another at a speed, in
// units per second; it ends in the update that reaches the end point.
class TranformInterpolateProcess : public Process {
 public:
  TranformInterpolateProcess() = default;

  void SetInfo(eng::Transform* _transform, eng::Vector3 _startPosition, eng::Vector3 _endPosition, float _speed);

  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override {}

  float FracJourney() const { return fracJourney; }
  // Free for the user; the process does not write it.
  eng::Vector3 CurrentPosition;

 protected:
  eng::Ref<eng::Transform> movetransform;
  eng::Vector3 startPos;
  eng::Vector3 endPos;
  float speed = 0;
  float timer = 0;
  float journeyLength = 0;
  float distCovered = 0;
  float fracJourney = 0;
};

}  // namespace Tavoro::Core::Runtime::Process
