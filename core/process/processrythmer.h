#pragma once
#include "core/process/processmanager.h"
#include "engine/core/component.h"

namespace Tavoro::Core::Runtime::Process {

// Drives one ProcessManager with the engine's frame time. With useFrameTime
// off it does nothing, and the owner calls UpdateProcesses with a clock of
// its own.
class ProcessRythmer : public eng::Behaviour {
  ENG_COMPONENT(ProcessRythmer)

 public:
  ProcessRythmer() = default;
  // A copy (Instantiate) starts with a manager of its own, empty.
  ProcessRythmer(const ProcessRythmer& o) : eng::Behaviour(o), useFrameTime(o.useFrameTime) {}

  using Manager = ::Tavoro::Core::Runtime::Process::ProcessManager;

  bool useFrameTime = true;

  Manager& ProcessManager() { return manager_; }

  void Update() override;

 private:
  Manager manager_;
};

}  // namespace Tavoro::Core::Runtime::Process
