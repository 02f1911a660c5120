#pragma once
// Runs numbered tasks in child processes forked from this one, so each
// starts from this process's state and a task that crashes takes only its
// own process with it. Answers travel back as text.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace automation {

// Runs task(0) .. task(count - 1) in `jobs` processes (each handed the next
// task as it finishes one) and hands each answer to `done` in task order, as
// soon as it and every answer before it are in. A task whose process died before answering
// arrives as nullopt. Only the calling thread is carried into the children:
// call it while no other thread of the game runs.
void RunInProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& task,
                    const std::function<void(size_t, std::optional<std::string>)>& done);

// The processors this process may run on (at least 1).
int AvailableCores();

// A pool of job tokens shared by this process and every process forked from
// it, so pools within pools (levels side by side, each with its batches of
// plays) keep at most `jobs` processes at work: ShareJobs fills the pool,
// a process takes a token before it works and gives it back after, and a
// batch takes what is spare for more workers. Without a pool every call
// answers as if all it asks for were free.
void ShareJobs(int jobs);
void StopSharingJobs();
// Takes up to `most` spare tokens without waiting; how many it took.
int TakeSpareJobs(int most);
// Makes sure this process holds a token, waiting for one when it does not
// (at most half a minute: a pool that lost its tokens to a crash slows
// down, it does not stop). A worker of RunInProcesses gives its token back
// as it ends.
void HoldJob();
void GiveJobs(int count);

}  // namespace automation
