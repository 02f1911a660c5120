#pragma once
#include <cstdint>

#include "core/process/process.h"

namespace Tavoro::Core::Runtime::Process {

// Counts whole seconds from startNumber down to endNumber, one step per
// second of frame time (at most one step per frame). On resume it makes up
// for the wall-clock time spent paused, read from Utils::Clock.
class CountDownProcess : public Process {
 public:
  using OnTimeUpdate = Utils::Multicast<int32_t>;

  CountDownProcess() = default;
  CountDownProcess(int32_t _startNumber, int32_t _endNumber) : startNumber(_startNumber), endNumber(_endNumber) {}
  void SetInfo(int32_t _startNumber, int32_t _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
  }

  OnTimeUpdate TimeUpdateCallback;

  int32_t Current() const { return current_; }
  void SetCurrent(int32_t v) { current_ = v; }
  int32_t StartNumber() const { return startNumber; }
  int32_t EndNumber() const { return endNumber; }

  void Update(float dt) override;
  void Pause(bool isPause) override;
  void OnBegin() override;
  void OnTerminate() override { current_ = endNumber; }
  virtual void TimedUpdate();

 protected:
  int32_t startNumber = 0;
  int32_t endNumber = 0;
  float timer = 0;
  int64_t pausedDuration = 0;
  uint64_t startPauseTime = 0;  // seconds since the 2015 epoch; 0 = no pause recorded

 private:
  int32_t current_ = 0;
};

// The same count-down without wall-clock correction. On iOS a pause freezes
// the count; elsewhere the pause flag is only stored.
class CountDownProcessPause : public Process {
 public:
  using OnTimeUpdate = Utils::Multicast<int32_t>;

  CountDownProcessPause() = default;
  CountDownProcessPause(int32_t _startNumber, int32_t _endNumber) : startNumber(_startNumber), endNumber(_endNumber) {}
  void SetInfo(int32_t _startNumber, int32_t _endNumber) {
    startNumber = _startNumber;
    endNumber = _endNumber;
  }

  OnTimeUpdate TimeUpdateCallback;

  int32_t Current() const { return current_; }
  void SetCurrent(int32_t v) { current_ = v; }
  bool IsPaused() const { return isPause; }

  void Update(float dt) override;
  void Pause(bool pause) override { isPause = pause; }
  void OnBegin() override;
  void OnTerminate() override { current_ = endNumber; }
  virtual void TimedUpdate();

 protected:
  int32_t startNumber = 0;
  int32_t endNumber = 0;
  float timer = 0;
  bool isPause = false;

 private:
  int32_t current_ = 0;
};

}  // namespace Tavoro::Core::Runtime::Process
