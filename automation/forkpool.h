#pragma once
// Runs numbered tasks in child processes forked from this one, so each
// starts from this process's state and a task that crashes takes only its
// own process with it. Answers travel back as text.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace automation {

// Runs task(0) .. task(count - 1) in `jobs` processes (task i in process
// i % jobs) and hands each answer to `done` in task order, as soon as it and
// every answer before it are in. A task whose process died before answering
// arrives as nullopt. Only the calling thread is carried into the children:
// call it while no other thread of the game runs.
void RunInProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& task,
                    const std::function<void(size_t, std::optional<std::string>)>& done);

// The processors this process may run on (at least 1).
int AvailableCores();

}  // namespace automation
