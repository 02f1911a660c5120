#include "core/process/countdownprocess.h"

#include <algorithm>

#include "core/utils/timeutils.h"
#include "engine/core/application.h"

namespace Tavoro::Core::Runtime::Process {

namespace {
uint64_t ClockSeconds() { return Utils::TimeUtils::ConvertToTimeInSecond(Utils::Clock::Now()); }
}  // namespace

void CountDownProcess::OnBegin() {
  timer = 0;
  pausedDuration = 0;
  startPauseTime = 0;
  current_ = startNumber;
  if (TimeUpdateCallback.HasSubscribers()) TimeUpdateCallback.Invoke(startNumber);
}

void CountDownProcess::Update(float dt) {
  timer += dt;
  if (timer < 1) return;
  current_ -= 1;
  TimedUpdate();
  // Whatever went past the second is dropped: one step per frame at most.
  if (current_ > endNumber) timer = 0;
  else SetState(ProcessState::TERMINATED);
}

void CountDownProcess::Pause(bool isPause) {
  if (isPause) {
    startPauseTime = ClockSeconds();
    return;
  }
  if (startPauseTime == 0) return;
  const uint64_t now = ClockSeconds();
  // A clock reading behind the pause never adds time back.
  pausedDuration = now > startPauseTime ? static_cast<int64_t>(now - startPauseTime) : 0;
  // The pause is used up: a second resume must not take the same time off again.
  startPauseTime = 0;
  const int64_t newCount = static_cast<int64_t>(current_) - pausedDuration;
  current_ = static_cast<int32_t>(std::max<int64_t>(endNumber, newCount));
  if (newCount <= endNumber) SetState(ProcessState::TERMINATED);
}

void CountDownProcess::TimedUpdate() {
  if (TimeUpdateCallback.HasSubscribers()) TimeUpdateCallback.Invoke(current_);
}

void CountDownProcessPause::OnBegin() {
  timer = 0;
  current_ = startNumber;
  if (TimeUpdateCallback.HasSubscribers()) TimeUpdateCallback.Invoke(startNumber);
}

void CountDownProcessPause::Update(float dt) {
  if (isPause && eng::Application::platform() == eng::RuntimePlatform::IPhonePlayer) return;
  timer += dt;
  if (timer < 1) return;
  current_ -= 1;
  TimedUpdate();
  if (current_ > endNumber) timer = 0;
  else SetState(ProcessState::TERMINATED);
}

void CountDownProcessPause::TimedUpdate() {
  if (TimeUpdateCallback.HasSubscribers()) TimeUpdateCallback.Invoke(current_);
}

}  // namespace Tavoro::Core::Runtime::Process
