#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/utils/multicast.h"

namespace Tavoro::Core::Runtime::Process {

enum class ProcessState : int32_t {
  CREATED = 0,     // constructed, never started
  STARTED = 1,     // running; receives Update(dt)
  TERMINATED = 2,  // finished; the manager runs its termination step
  CANCELLED = 3,   // abandoned; the manager drops it without termination step
};

class Process;
using ProcessPtr = std::shared_ptr<Process>;
using OnTerminateCallback = Utils::Multicast<>;

// A small time-driven task. A ProcessManager gives it the frame time while it
// is running; the process decides by itself when it is done, then the manager
// runs OnTerminate, calls the terminate subscribers and launches the
// processes attached to it. Processes are shared: the creator, the manager
// and other processes' follower lists may all hold the same one.
class Process {
 public:
  Process();
  virtual ~Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  OnTerminateCallback TerminateCallback;

  ProcessState State() const { return state_; }
  const std::vector<ProcessPtr>& Attached() const { return attached_; }

  virtual void Update(float dt) = 0;
  virtual void Pause(bool isPause) = 0;
  virtual void OnBegin() = 0;
  virtual void OnTerminate() = 0;

  // Restart by hand (typically from the process's own terminate callback);
  // it does not add the process to any manager.
  void Start();
  // Marks the process finished; the manager runs the termination step when it
  // next looks at it.
  void Terminate() { state_ = ProcessState::TERMINATED; }
  void Cancel();
  void InvokeTerminateCallback() { TerminateCallback.Invoke(); }
  // Appends a follower, started when this process terminates (every time).
  void Attach(ProcessPtr process);

  OnTerminateCallback::Token SubscribeTerminate(std::function<void()> fn) { return TerminateCallback.Subscribe(std::move(fn)); }
  bool UnsubscribeTerminate(OnTerminateCallback::Token token) { return TerminateCallback.Unsubscribe(token); }

 protected:
  void SetState(ProcessState s) { state_ = s; }
  // For reusable processes: followers of a previous use must not carry over.
  void ClearAttached() { attached_.clear(); }

 private:
  friend class ProcessManager;
  ProcessState state_ = ProcessState::CREATED;
  std::vector<ProcessPtr> attached_;
};

}  // namespace Tavoro::Core::Runtime::Process
