// The solver on the first level of each chapter: seconds per level and
// level plays (simulations) per second, in worker processes (one per core,
// or RICOCHET_BENCH_JOBS of them); then the six levels solved side by side,
// a level to a process, as `--solve A B C --jobs N` does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "automation/forkpool.h"
#include "automation/solver.h"
#include "automation/tools.h"
#include "engine/core/resources.h"
#include "bench/automation/game_setup.h"
#include "content/levelfile.h"
#include "engine/core/runtime.h"

namespace {

using benchgame::SetUpGame;

int Jobs() {
  const char* n = std::getenv("RICOCHET_BENCH_JOBS");
  int jobs = n ? std::atoi(n) : 0;
  return jobs > 0 ? jobs : automation::AvailableCores();
}

struct Opener {
  const char* name;
  GameMode mode;
  int level;
};
const std::vector<Opener> kOpeners = {{"classic_1", GameMode::Classic, 1},   {"classic_17", GameMode::Classic, 17},
                                      {"classic_33", GameMode::Classic, 33}, {"hostage_1", GameMode::Hostage, 1},
                                      {"nade_1", GameMode::Nade, 1},         {"friendlyfire_1", GameMode::FriendlyFire, 1}};

void BM_SolveChapterOpener(benchmark::State& state, GameMode mode, int level) {
  SetUpGame();
  if (level > levelfile::CountLevels(mode)) {
    state.SkipWithError("no such level shipped");
    return;
  }
  automation::SolveOptions o;
  o.jobs = Jobs();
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

// The six openers in one `--solve` run: wall seconds for all of them.
void BM_SolveOpenersTogether(benchmark::State& state) {
  SetUpGame();
  automation::ToolOptions o;
  for (const Opener& op : kOpeners) {
    auto path = eng::Resources::DataPath(levelfile::ResourcePath(op.mode, op.level) + ".json");
    if (!path) {
      state.SkipWithError("no such level shipped");
      return;
    }
    o.solve.push_back(*path);
  }
  o.jobs = Jobs();
  o.json = true;
  for (auto _ : state) {
    std::ostringstream out, err;
    automation::RunTool(o, out, err);
  }
  eng::Runtime::Get().Reset();
  state.counters["jobs"] = o.jobs;
  state.counters["levels"] = static_cast<double>(o.solve.size());
}

int Register() {
  for (const Opener& op : kOpeners)
    benchmark::RegisterBenchmark((std::string("BM_SolveChapterOpener/") + op.name).c_str(), BM_SolveChapterOpener, op.mode, op.level)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("BM_SolveOpenersTogether", BM_SolveOpenersTogether)->Unit(benchmark::kSecond)->Iterations(1);
  return 0;
}
const int kRegistered = Register();

}  // namespace
