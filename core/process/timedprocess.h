#pragma once
#include "core/process/process.h"

namespace Tavoro::Core::Runtime::Process {

// Runs for a fixed duration of the frame time it is given. TimeUpdated runs
// on every step before the end, and once more from OnTerminate with
// TimePortion exactly 1.
class TimedProcess : public Process {
 public:
  explicit TimedProcess(float duration) : duration(duration) {}

  float TimePortion() const { return t / duration; }
  float Duration() const { return duration; }
  float T() const { return t; }

  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override;
  virtual void TimeUpdated() {}

 protected:
  float t = 0;
  const float duration;
};

}  // namespace Tavoro::Core::Runtime::Process
