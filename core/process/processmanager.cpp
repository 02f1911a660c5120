#include "core/process/processmanager.h"

#include <algorithm>

#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::Process {

ProcessManager::ProcessManager() {
  processes.reserve(100);
  toRemove.reserve(20);
  toStart.reserve(20);
}

void ProcessManager::LaunchProcess(ProcessPtr process) {
  if (!process) {
    eng::Debug::LogError("ProcessManager.LaunchProcess: the process is null");
    return;
  }
  Process* p = process.get();
  processes.push_back(std::move(process));
  p->state_ = ProcessState::STARTED;
  p->OnBegin();
}

void ProcessManager::UpdateProcesses(float dt) {
  // The length is read afresh each step: processes launched during the pass
  // are reached in it. Nothing leaves the list before the end of the pass,
  // so the process at an index stays alive while it runs.
  for (size_t i = 0; i < processes.size(); ++i) {
    Process* p = processes[i].get();
    p->Update(dt);
    switch (p->State()) {
      case ProcessState::CANCELLED: CancelProcess(processes[i]); break;
      case ProcessState::TERMINATED: TerminateProcess(processes[i]); break;
      default: break;
    }
  }
  UpdateProcessList();
}

void ProcessManager::PauseProcesses(bool isPause) {
  for (size_t i = 0; i < processes.size(); ++i) {
    Process* p = processes[i].get();
    if (p->State() != ProcessState::TERMINATED && p->State() != ProcessState::CANCELLED) p->Pause(isPause);
  }
}

void ProcessManager::TerminateProcess(const ProcessPtr& ref) {
  ProcessPtr p = ref;  // the list may grow under the callbacks
  p->OnTerminate();
  p->InvokeTerminateCallback();
  if (p->State() == ProcessState::TERMINATED || p->State() == ProcessState::CANCELLED) toRemove.push_back(p);
  for (const ProcessPtr& follower : p->Attached()) toStart.push_back(follower);
}

void ProcessManager::CancelProcess(const ProcessPtr& p) { toRemove.push_back(p); }

void ProcessManager::UpdateProcessList() {
  for (const ProcessPtr& p : toRemove) {
    auto it = std::find(processes.begin(), processes.end(), p);
    if (it != processes.end()) processes.erase(it);
  }
  toRemove.clear();
  // Launching may run OnBegin, which may launch more; walk by index.
  for (size_t i = 0; i < toStart.size(); ++i) LaunchProcess(toStart[i]);
  toStart.clear();
}

}  // namespace Tavoro::Core::Runtime::Process
