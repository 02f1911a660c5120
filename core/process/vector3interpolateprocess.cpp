/*
 * Interpolates a vector over time and, in two subclasses, writes it to a transform's position or
 * scale. Update advances the clock and decides between waiting, running and ending; the virtual
 * TimeUpdated computes the value, and the subclasses extend it to apply the result. SetInfo leaves
 * t alone, so a reused process starts its count from OnBegin or Reset.
 */
#include "core/process/vector3interpolateprocess.h"

namespace Tavoro::Core::Runtime::Process {

void Vector3InterpolateProcess::SetInfo(eng::Vector3 _fromVector3, eng::Vector3 _toVector3, float _duration,
                                        float _delay, EaseCurve _easeCurve, std::function<void()> _onCompletedAction) {
  fromVector3 = _fromVector3;
  toVector3 = _toVector3;
  duration = _duration;
  delay = _delay;
  isDelaying = _delay > 0;
  easeCurve = std::move(_easeCurve);
  onCompletedAction = std::move(_onCompletedAction);
  // Followers left from an earlier use would otherwise start after this one, so attach new ones
  // after SetInfo.
  ClearAttached();
}

void Vector3InterpolateProcess::Update(float dt) {
  t += dt;
  if (isDelaying) {
    // The rest of this step after the delay is dropped; nothing is applied yet.
    if (t >= delay) {
      t = 0;
      isDelaying = false;
    }
    return;
  }
  if (t >= duration) SetState(ProcessState::TERMINATED);
  else TimeUpdated();
}

void Vector3InterpolateProcess::OnTerminate() {
  // Removes the overshoot of the last step, so the portion is 1 before the completion action runs.
  t = duration;
  TimeUpdated();
  if (onCompletedAction) onCompletedAction();
}

void Vector3InterpolateProcess::TimeUpdated() {
  float u = duration > 0 ? t / duration : 1.0f;
  // With a duration of 2 and t at 0.5 the portion is 0.25; a squaring curve turns it into 0.0625.
  if (easeCurve) u = easeCurve(u);
  curVector3 = fromVector3 + (toVector3 - fromVector3) * u;
}

void TransformInterpolateProcess::SetInfo(eng::Transform* _transform, eng::Vector3 _fromPos, eng::Vector3 _toPos,
                                          float _duration, bool _isWorldInterpolate, float _delay,
                                          EaseCurve _easeCurve, std::function<void()> _onCompletedAction) {
  Vector3InterpolateProcess::SetInfo(_fromPos, _toPos, _duration, _delay, std::move(_easeCurve),
                                     std::move(_onCompletedAction));
  transform = _transform;
  isWorldInterpolate = _isWorldInterpolate;
}

void TransformInterpolateProcess::TimeUpdated() {
  Vector3InterpolateProcess::TimeUpdated();
  // Without a transform only the write is skipped: the process still runs its full time and its
  // completion action.
  if (!transform) return;
  if (isWorldInterpolate) transform->SetPosition(curVector3);
  else transform->SetLocalPosition(curVector3);
}

void TransformScaleProcess::SetInfo(eng::Transform* _transform, eng::Vector3 _fromScale, eng::Vector3 _toScale,
                                    float _duration, float _delay, EaseCurve _easeCurve,
                                    std::function<void()> _onCompletedAction) {
  Vector3InterpolateProcess::SetInfo(_fromScale, _toScale, _duration, _delay, std::move(_easeCurve),
                                     std::move(_onCompletedAction));
  transform = _transform;
}

void TransformScaleProcess::TimeUpdated() {
  if (!transform) {
    Cancel();
    return;
  }
  Vector3InterpolateProcess::TimeUpdated();
  transform->SetLocalScale(curVector3);
}

}  // namespace Tavoro::Core::Runtime::Process
