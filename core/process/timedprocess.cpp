/*
 * Accumulates step time until it reaches the duration, then pins it there in OnTerminate for the
 * last TimeUpdated.
 */
#include "core/process/timedprocess.h"

namespace Tavoro::Core::Runtime::Process {

void TimedProcess::Update(float dt) {
  t += dt;
  if (t >= duration) SetState(ProcessState::TERMINATED);
  else TimeUpdated();
}

void TimedProcess::OnTerminate() {
  t = duration;
  TimeUpdated();
}

}  // namespace Tavoro::Core::Runtime::Process
