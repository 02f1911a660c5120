#include "app/stopsignal.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace app {
namespace {

constexpr auto kGrace = std::chrono::milliseconds(900);  // the signal's second, less time to leave

std::atomic<int> stopSignal{0};
sem_t signalled;
sem_t watching;

void OnStopSignal(int sig) {
  int none = 0;
  if (stopSignal.compare_exchange_strong(none, sig)) sem_post(&signalled);  // both are safe in a handler
}

// Waits for the first stop signal, then gives the frame loop its grace.
void Watch() {
  sem_post(&watching);
  while (sem_wait(&signalled) != 0) {
  }
  std::this_thread::sleep_for(kGrace);
  static const char kLine[] = "[error] The game did not stop within a second of the signal; ending it now\n";
  ssize_t ignored = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)ignored;
  ::_exit(128 + stopSignal.load());
}

}  // namespace

void InstallStopHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sem_init(&signalled, 0, 0);
  sem_init(&watching, 0, 0);
  std::thread(Watch).detach();
  // On only once the watcher is parked: a thread still starting up may hold
  // an allocator lock (AddressSanitizer's does), and a level-check worker
  // forked at that moment would inherit it held and wait on it for ever.
  while (sem_wait(&watching) != 0) {
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() { return stopSignal.load() != 0; }

}  // namespace app
