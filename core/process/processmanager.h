#pragma once
#include <vector>

#include "core/process/process.h"

namespace Tavoro::Core::Runtime::Process {

// Holds the running processes and applies every list change at fixed points
// of its update pass, so processes may end, launch others and restart
// themselves from inside their own updates. A pass over the usual number of
// processes allocates nothing.
class ProcessManager {
 public:
  ProcessManager();

  // Appends at once (also during a pass: the new process is updated later in
  // that same pass), sets it STARTED and calls OnBegin. Launching the same
  // process twice makes it run twice per pass.
  void LaunchProcess(ProcessPtr process);
  void UpdateProcesses(float dt);
  // Pause(isPause) on every listed process that is neither TERMINATED nor CANCELLED.
  void PauseProcesses(bool isPause);

  const std::vector<ProcessPtr>& Processes() const { return processes; }

 private:
  void TerminateProcess(const ProcessPtr& p);
  void CancelProcess(const ProcessPtr& p);
  void UpdateProcessList();

  std::vector<ProcessPtr> processes;
  std::vector<ProcessPtr> toRemove;
  std::vector<ProcessPtr> toStart;
};

}  // namespace Tavoro::Core::Runtime::Process
