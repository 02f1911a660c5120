#pragma once
#include <functional>

#include "core/pool/ipoolable.h"
#include "core/process/process.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace Tavoro::Core::Runtime::Process {

// An easing curve: the factor at a time portion (0 at the start, 1 at the
// end). It may leave 0..1 to overshoot.
using EaseCurve = std::function<float(float)>;

// A vector going from one value to another over a duration, after an
// optional delay, optionally eased. Nothing is applied during the delay; the
// last step applies the end value exactly, then runs the completion action.
// Reusable through a MemoryPool: SetInfo prepares a new use.
class Vector3InterpolateProcess : public Process, public Pool::IPoolable {
 public:
  Vector3InterpolateProcess() = default;

  void Reset() override { t = 0; }
  virtual void SetInfo(eng::Vector3 _fromVector3, eng::Vector3 _toVector3, float _duration, float _delay = 0,
                       EaseCurve _easeCurve = nullptr, std::function<void()> _onCompletedAction = nullptr);
  virtual void TimeUpdated();

  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override { t = 0; }
  void OnTerminate() override;

  eng::Vector3 CurVector3() const { return curVector3; }
  float T() const { return t; }

 protected:
  eng::Vector3 fromVector3;
  eng::Vector3 toVector3;
  float t = 0;
  float duration = 0;
  float delay = 0;
  bool isDelaying = false;
  std::function<void()> onCompletedAction;
  EaseCurve easeCurve;
  eng::Vector3 curVector3;
};

// Moves a transform, in world or local space.
class TransformInterpolateProcess : public Vector3InterpolateProcess {
 public:
  using Vector3InterpolateProcess::SetInfo;
  void SetInfo(eng::Transform* _transform, eng::Vector3 _fromPos, eng::Vector3 _toPos, float _duration,
               bool _isWorldInterpolate, float _delay = 0, EaseCurve _easeCurve = nullptr,
               std::function<void()> _onCompletedAction = nullptr);
  void TimeUpdated() override;

 protected:
  eng::Ref<eng::Transform> transform;
  bool isWorldInterpolate = false;
};

// Scales a transform locally; cancels itself once the transform is gone.
class TransformScaleProcess : public Vector3InterpolateProcess {
 public:
  using Vector3InterpolateProcess::SetInfo;
  void SetInfo(eng::Transform* _transform, eng::Vector3 _fromScale, eng::Vector3 _toScale, float _duration,
               float _delay = 0, EaseCurve _easeCurve = nullptr, std::function<void()> _onCompletedAction = nullptr);
  void TimeUpdated() override;

 protected:
  eng::Ref<eng::Transform> transform;
};

}  // namespace Tavoro::Core::Runtime::Process
