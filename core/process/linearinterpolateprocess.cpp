/*
 * Steps a value by speed times frame time and passes each new value to the virtual TimedUpdate,
 * which invokes subscribers or, in the transform mover, writes the position.
 */
#include "core/process/linearinterpolateprocess.h"

#include <cmath>

namespace Tavoro::Core::Runtime::Process {

void LinearInterpolateProcess::Update(float dt) {
  // Tested before the move: it ends in the first update that finds it close.
  if (std::fabs(current_ - end) > epsilon) {
    // With end 1, epsilon 0.2 and steps of 0.3 from 0, the value goes 0.3, 0.6, 0.9; the next
    // update terminates and OnTerminate writes 1.
    current_ += speed * dt;
    TimedUpdate();
  } else {
    SetState(ProcessState::TERMINATED);
  }
}

void LinearInterpolateProcess::OnTerminate() {
  current_ = end;
  TimedUpdate();
}

void LinearInterpolateProcess::TimedUpdate() {
  if (TimeUpdateCallback.HasSubscribers()) TimeUpdateCallback.Invoke(current_);
}

TransformMoveXProcess::TransformMoveXProcess(eng::Transform* t, float start, float end, float speed)
    : LinearInterpolateProcess(start, end, speed, 0.2f), transform(t), curPos(t ? t->position() : eng::Vector3{}) {}

void TransformMoveXProcess::SetInfo(float s, float e) {
  start = s;
  end = e;
  SetCurrent(s);
  // Taking the size first makes repeated reversals work: speed 3 becomes -3 for 5 to 2, then 3
  // again for 2 to 5.
  speed = s > e ? -std::fabs(speed) : std::fabs(speed);
}

void TransformMoveXProcess::Reset() {
  const float x = transform ? transform->position().x : Current();
  start = x;
  SetCurrent(x);
}

void TransformMoveXProcess::TimedUpdate() {
  curPos.x = Current();
  if (transform) transform->SetPosition({Current(), curPos.y, curPos.z});
}

}  // namespace Tavoro::Core::Runtime::Process
