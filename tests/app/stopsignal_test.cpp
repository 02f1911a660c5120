// Stop signals: a run ends after its frame, and a frame that never ends does
// not keep the process alive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/stopsignal.h"

namespace {

// Forks a child that installs the handlers, says so through a pipe and then
// runs `body`; sends it `sig` and returns its wait status (-1 if it was
// still alive after 20 s and had to be killed).
template <typename Body>
int SignalledChild(int sig, Body body) {
  int ready[2];
  if (pipe(ready) != 0) return -2;
  pid_t pid = fork();
  if (pid == 0) {
    app::InstallStopHandlers();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(90);
    _exit(body());
  }
  char c = 0;
  EXPECT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  kill(pid, sig);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(StopSignal, AFrameThatEndsLetsTheRunFinishNormally) {
  int status = SignalledChild(SIGTERM, [] {
    while (!app::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StopSignal, AStuckFrameEndsTheProcessAnyway) {
  for (int sig : {SIGTERM, SIGINT}) {
    int status = SignalledChild(sig, [] {
      volatile bool stuck = true;  // a physics step that never returns
      while (stuck) {
      }
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "still running after the signal: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  }
}

}  // namespace
