#include "automation/forkpool.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

namespace automation {

namespace {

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

// A record is "<task> <length>\n<answer>".
[[noreturn]] void RunChild(int fd, size_t first, size_t count, int jobs, const std::function<std::string(size_t)>& task) {
  for (size_t i = first; i < count; i += static_cast<size_t>(jobs)) {
    std::string answer = task(i);
    if (!WriteAll(fd, std::to_string(i) + " " + std::to_string(answer.size()) + "\n" + answer)) break;
  }
  std::fflush(nullptr);
  _exit(0);  // no destructors or exit handlers: they belong to the parent
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string buffer;
};

// Takes every complete record out of the worker's buffer.
void TakeRecords(Worker& w, std::map<size_t, std::string>& answers) {
  for (;;) {
    size_t eol = w.buffer.find('\n');
    if (eol == std::string::npos) return;
    size_t task = 0, length = 0;
    if (std::sscanf(w.buffer.c_str(), "%zu %zu", &task, &length) != 2) return;
    if (w.buffer.size() < eol + 1 + length) return;
    answers[task] = w.buffer.substr(eol + 1, length);
    w.buffer.erase(0, eol + 1 + length);
  }
}

}  // namespace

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
  std::fflush(nullptr);  // else the children would print what the parent had buffered
  std::vector<Worker> workers;
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (Worker& w : workers) close(w.fd);
      RunChild(fds[1], static_cast<size_t>(j), count, jobs, task);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    workers.push_back({pid, fds[0], {}});
  }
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
        --open;
        continue;
      }
      w.buffer.append(chunk, static_cast<size_t>(n));
      TakeRecords(w, answers);
    }
    handOver();
  }
  for (Worker& w : workers) {
    if (w.fd >= 0) close(w.fd);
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
