#pragma once
#include "core/process/process.h"
#include "engine/core/transform.h"

namespace Tavoro::Core::Runtime::Process {

// Moves a number towards `end` at a signed speed until it is within epsilon,
// then ends with the exact end value. It only ends if the speed points at
// `end` and each step is shorter than twice epsilon.
class LinearInterpolateProcess : public Process {
 public:
  using OnTimeUpdate = Utils::Multicast<float>;

  LinearInterpolateProcess(float start, float end, float speed, float _epsilon)
      : start(start), end(end), speed(speed), epsilon(_epsilon), current_(start) {}

  OnTimeUpdate TimeUpdateCallback;

  float Current() const { return current_; }
  void SetCurrent(float v) { current_ = v; }
  float Speed() const { return speed; }

  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override;
  virtual void TimedUpdate();

 protected:
  float start;
  float end;
  float speed;
  float epsilon;

 private:
  float current_;
};

// Slides a transform along world x; y and z stay pinned to where the
// transform was when the mover was built.
class TransformMoveXProcess : public LinearInterpolateProcess {
 public:
  TransformMoveXProcess(eng::Transform* transform, float start, float end, float speed);

  // New end points; the speed keeps its size and turns to point from start to end.
  void SetInfo(float start, float end);
  // Starts again from where the transform is now.
  void Reset();
  void TimedUpdate() override;

 protected:
  eng::Ref<eng::Transform> transform;
  eng::Vector3 curPos;
};

}  // namespace Tavoro::Core::Runtime::Process
