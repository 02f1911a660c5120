// The solver on the first level of each chapter: seconds per level and
// level plays (simulations) per second, in worker processes, one per core.
#include <benchmark/benchmark.h>

#include "automation/forkpool.h"
#include "automation/solver.h"
#include "bench/automation/game_setup.h"
#include "content/levelfile.h"
#include "engine/core/runtime.h"

namespace {

using benchgame::SetUpGame;

void BM_SolveChapterOpener(benchmark::State& state, GameMode mode, int level) {
  SetUpGame();
  if (level > levelfile::CountLevels(mode)) {
    state.SkipWithError("no such level shipped");
    return;
  }
  automation::SolveOptions o;
  o.jobs = automation::AvailableCores();
  int64_t plays = 0;
  double seconds = 0;
  int shots = 0;
  for (auto _ : state) {
    auto r = automation::SolveLevel(mode, level, o);
    plays += r.simulations;
    seconds += r.seconds;
    shots = static_cast<int>(r.best.size());
  }
  eng::Runtime::Get().Reset();
  state.counters["jobs"] = o.jobs;
  state.counters["fewest_shots"] = shots;
  state.counters["s_per_level"] = seconds / static_cast<double>(state.iterations());
  state.counters["plays_per_s"] = seconds > 0 ? static_cast<double>(plays) / seconds : 0;
}
BENCHMARK_CAPTURE(BM_SolveChapterOpener, classic_1, GameMode::Classic, 1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveChapterOpener, classic_17, GameMode::Classic, 17)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveChapterOpener, classic_33, GameMode::Classic, 33)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveChapterOpener, hostage_1, GameMode::Hostage, 1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveChapterOpener, nade_1, GameMode::Nade, 1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveChapterOpener, friendlyfire_1, GameMode::FriendlyFire, 1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
