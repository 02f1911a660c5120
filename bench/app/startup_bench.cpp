// Cold start of the game to its first frame on screen, beside the smallest
// SDL program that shows one (tests/helpers/minimal_sdl.cpp), both built in
// this tree and measured in the same run. With a display both open a window;
// without one the game runs headless and the small program draws into a
// software picture. Peak memory is each child's maximum resident set, the
// figure /usr/bin/time -v reports.
//
// Each iteration starts a fresh process and times it from the spawn until
// the line "first frame presented" arrives on its standard output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path();
}

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

struct Sample {
  bool ok = false;
  double seconds = 0;
  long maxRssKb = 0;
};

Sample RunOnce(const std::vector<std::string>& argv) {
  Sample s;
  int fds[2];
  if (pipe(fds) != 0) return s;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return s;
  }
  std::string out;
  char buf[256];
  ssize_t n;
  while (out.find("first frame presented") == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  auto t1 = std::chrono::steady_clock::now();
  while (read(fds[0], buf, sizeof buf) > 0) {
  }
  close(fds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  s.ok = out.find("first frame presented") != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  s.seconds = std::chrono::duration<double>(t1 - t0).count();
  s.maxRssKb = ru.ru_maxrss;
  return s;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  long peak = 0;
  for (auto _ : state) {
    Sample s = RunOnce(argv);
    if (!s.ok) {
      state.SkipWithError(("could not run " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(s.seconds);
    peak = std::max(peak, s.maxRssKb);
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peak);
}

std::vector<std::string> GameCommand() {
  static const std::string scratch = [] {
    std::string t = (fs::temp_directory_path() / "ricochet-startup-XXXXXX").string();
    return std::string(mkdtemp(t.data()));
  }();
  std::vector<std::string> cmd{(BuildDir() / "ricochet").string(), "--frames", "1", "--data-dir", scratch + "/data",
                               "--config", scratch + "/config"};
  if (!HaveDisplay()) cmd.insert(cmd.begin() + 1, "--headless");
  return cmd;
}

std::vector<std::string> MinimalCommand() {
  std::vector<std::string> cmd{(BuildDir() / "minimal_sdl").string()};
  if (!HaveDisplay()) cmd.push_back("--surface");
  return cmd;
}

// The game and the minimal program in turn, game / minimal per pair: a
// machine whose speed drifts moves both halves of a pair alike. Reports the
// median pair ratio of the time to the first frame and of peak memory.
void MeasurePaired(benchmark::State& state) {
  std::vector<double> timeRatios, memoryRatios;
  for (auto _ : state) {
    Sample small = RunOnce(MinimalCommand());
    Sample game = RunOnce(GameCommand());
    if (!small.ok || !game.ok || small.seconds <= 0 || small.maxRssKb <= 0) {
      state.SkipWithError("could not run both programs");
      return;
    }
    state.SetIterationTime(game.seconds);
    timeRatios.push_back(game.seconds / small.seconds);
    memoryRatios.push_back(static_cast<double>(game.maxRssKb) / static_cast<double>(small.maxRssKb));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["start_ratio"] = median(timeRatios);
  state.counters["memory_ratio"] = median(memoryRatios);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("RICOCHET_REPORT_FIRST_FRAME", "1", 1);
  std::string mode = HaveDisplay() ? "window" : "headless";
  benchmark::RegisterBenchmark(("ColdStart/minimal_sdl/" + mode).c_str(),
                               [](benchmark::State& s) { Measure(s, MinimalCommand()); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(15);
  benchmark::RegisterBenchmark(("ColdStart/ricochet/" + mode).c_str(),
                               [](benchmark::State& s) { Measure(s, GameCommand()); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(15);
  benchmark::RegisterBenchmark(("ColdStartPaired/" + mode).c_str(), MeasurePaired)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(21);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
