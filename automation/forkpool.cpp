#include "automation/forkpool.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#include "engine/core/debug.h"

namespace automation {

namespace {

int gTokens[2] = {-1, -1};  // a pipe holding one byte a spare token
bool gHolding = false;      // this process holds a token (HoldJob)

bool WriteAll(int fd, const std::string& bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// The child takes task numbers from `in` until it closes, and answers each
// on `out` as a record "<task> <length>\n<answer>".
[[noreturn]] void RunChild(int in, int out, const std::function<std::string(size_t)>& task) {
  for (;;) {
    size_t i = 0, got = 0;
    while (got < sizeof i) {
      ssize_t n = read(in, reinterpret_cast<char*>(&i) + got, sizeof i - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got < sizeof i) break;
    std::string answer = task(i);
    if (!WriteAll(out, std::to_string(i) + " " + std::to_string(answer.size()) + "\n" + answer)) break;
  }
  if (gHolding) GiveJobs(1);
  eng::Debug::Flush();
  std::fflush(nullptr);
  _exit(0);  // no destructors or exit handlers: they belong to the parent
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;       // its answers
  int orders = -1;   // the task numbers it is handed (a socket, so a dead worker cannot stop us with SIGPIPE)
  std::string buffer;
};

// Hands the worker its next task, or tells it there is none.
void HandOut(Worker& w, size_t& next, size_t count) {
  if (w.orders < 0) return;
  if (next < count && send(w.orders, &next, sizeof next, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof next)) {
    ++next;
    return;
  }
  close(w.orders);
  w.orders = -1;
}

// Takes every complete record out of the worker's buffer; the number taken.
int TakeRecords(Worker& w, std::map<size_t, std::string>& answers) {
  for (int taken = 0;; ++taken) {
    size_t eol = w.buffer.find('\n');
    if (eol == std::string::npos) return taken;
    size_t task = 0, length = 0;
    if (std::sscanf(w.buffer.c_str(), "%zu %zu", &task, &length) != 2) return taken;
    if (w.buffer.size() < eol + 1 + length) return taken;
    answers[task] = w.buffer.substr(eol + 1, length);
    w.buffer.erase(0, eol + 1 + length);
  }
}

}  // namespace


void ShareJobs(int jobs) {
  StopSharingJobs();
  if (pipe(gTokens) != 0) {
    gTokens[0] = gTokens[1] = -1;
    return;
  }
  fcntl(gTokens[0], F_SETFL, fcntl(gTokens[0], F_GETFL) | O_NONBLOCK);
  GiveJobs(jobs);
}

void StopSharingJobs() {
  for (int& fd : gTokens)
    if (fd >= 0) close(fd), fd = -1;
}

int TakeSpareJobs(int most) {
  if (gTokens[0] < 0 || most <= 0) return std::max(0, most);
  char bytes[64];
  ssize_t n = read(gTokens[0], bytes, static_cast<size_t>(std::min(most, static_cast<int>(sizeof bytes))));
  return n > 0 ? static_cast<int>(n) : 0;
}

void HoldJob() {
  if (gTokens[0] < 0 || gHolding) return;
  gHolding = true;
  for (int tries = 0; tries < 300 && !TakeSpareJobs(1); ++tries) {
    pollfd p{gTokens[0], POLLIN, 0};
    poll(&p, 1, 100);
  }
}

void GiveJobs(int count) {
  if (gTokens[1] < 0) return;
  std::string bytes(static_cast<size_t>(std::max(0, count)), 't');
  WriteAll(gTokens[1], bytes);
}

int AvailableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

void RunInProcesses(size_t count, int jobs, const std::function<std::string(size_t)>& task,
                    const std::function<void(size_t, std::optional<std::string>)>& done) {
  jobs = std::max(1, std::min(jobs, static_cast<int>(count)));
  std::cout.flush();
  std::cerr.flush();
  eng::Debug::Flush();
  std::fflush(nullptr);  // else the children would print (and log) what the parent had buffered
  std::vector<Worker> workers;
  for (int j = 0; j < jobs; ++j) {
    int fds[2], orders[2];
    if (pipe(fds) != 0) break;
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, orders) != 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    pid_t pid = fork();
    if (pid == 0) {
      gHolding = false;
      close(fds[0]);
      close(orders[0]);
      for (Worker& w : workers) {
        close(w.fd);
        if (w.orders >= 0) close(w.orders);
      }
      RunChild(orders[1], fds[1], task);
    }
    close(fds[1]);
    close(orders[1]);
    if (pid < 0) {
      close(fds[0]);
      close(orders[0]);
      break;
    }
    workers.push_back({pid, fds[0], orders[0], {}});
  }
  // Each worker is handed one task at a time and the next as it answers, so
  // slow tasks do not hold up a queue of others behind them.
  size_t handed = 0;
  for (Worker& w : workers) HandOut(w, handed, count);
  std::map<size_t, std::string> answers;
  size_t next = 0;
  auto handOver = [&] {
    for (auto it = answers.find(next); it != answers.end(); it = answers.find(++next)) {
      done(next, std::move(it->second));
      answers.erase(it);
    }
  };
  for (size_t open = workers.size(); open > 0;) {
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    for (Worker& w : workers)
      if (w.fd >= 0) {
        fds.push_back({w.fd, POLLIN, 0});
        polled.push_back(&w);
      }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      Worker& w = *polled[k];
      char chunk[65536];
      ssize_t n = read(w.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        if (w.orders >= 0) close(w.orders), w.orders = -1;
        --open;
        continue;
      }
      w.buffer.append(chunk, static_cast<size_t>(n));
      for (int k = TakeRecords(w, answers); k > 0; --k) HandOut(w, handed, count);
    }
    handOver();
  }
  for (Worker& w : workers) {
    if (w.fd >= 0) close(w.fd);
    if (w.orders >= 0) close(w.orders);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Whatever is still missing never arrived: its process died (or could not start).
  for (; next < count; ++next) {
    auto it = answers.find(next);
    done(next, it == answers.end() ? std::nullopt : std::optional<std::string>(std::move(it->second)));
  }
}

}  // namespace automation
