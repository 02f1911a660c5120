// Level verification over every shipped level: the whole check the CTest
// runs, timed. Reports seconds per verified level and simulated frames per
// wall-clock second (and how many times faster than real time that is, at
// 60 frames per simulated second).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/runtime.h"
#include "automation/replay.h"
#include "automation/session.h"
#include "bench/automation/game_setup.h"

namespace {

using benchgame::SetUpGame;

void BM_VerifyShippedLevels(benchmark::State& state) {
  SetUpGame();
  const std::vector<GameMode> all = {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire};
  int64_t frames = 0, levels = 0, failed = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto began = std::chrono::steady_clock::now();
    auto checks = automation::VerifyLevels(all);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (auto& c : checks) {
      if (!c.hasSolution) continue;
      ++levels;
      frames += c.simulatedFrames;
      failed += !c.passed();
    }
  }
  eng::Runtime::Get().Reset();
  double perIteration = static_cast<double>(levels) / state.iterations();
  state.counters["levels"] = perIteration;
  state.counters["failed"] = static_cast<double>(failed) / state.iterations();
  state.counters["s_per_level"] = levels ? seconds / levels : 0;
  state.counters["sim_frames_per_s"] = seconds > 0 ? frames / seconds : 0;
  state.counters["x_realtime"] = seconds > 0 ? frames * automation::kFrameTime / seconds : 0;
}
BENCHMARK(BM_VerifyShippedLevels)->Unit(benchmark::kSecond)->Iterations(2);

// One level's stored solution, start to decision: the unit a replay costs.
void BM_PlayFirstLevelSolution(benchmark::State& state) {
  SetUpGame();
  std::string error;
  auto solution = automation::StoredSolution(GameMode::Classic, 1, error);
  if (!solution || solution->empty()) {
    state.SkipWithError("the first level has no stored solution");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    if (!automation::StartLevel(GameMode::Classic, 1, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    automation::PlayShots(*solution);
    frames += eng::Runtime::Get().frameIndex();
  }
  eng::Runtime::Get().Reset();
  state.counters["sim_frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayFirstLevelSolution)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
