/*
 * Holds the state changes and follower list that concrete processes share.
 */
#include "core/process/process.h"

#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::Process {

Process::Process() { attached_.reserve(5); }

void Process::Start() {
  // Set before OnBegin, so a state that OnBegin itself sets is not overwritten.
  state_ = ProcessState::STARTED;
  OnBegin();
}

void Process::Cancel() {
  eng::Debug::Log("count down Cancel");
  state_ = ProcessState::CANCELLED;
}

void Process::Attach(ProcessPtr process) {
  // A null follower is refused here rather than stored for launch later.
  if (!process) {
    eng::Debug::LogError("Process.Attach: the follow-up process is null");
    return;
  }
  attached_.push_back(std::move(process));
}

}  // namespace Tavoro::Core::Runtime::Process
