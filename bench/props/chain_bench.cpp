// The worst frame a player can set off: 20 bombs and 10 grenades packed in
// each other's reach around six enemies and a stack of crates, all going off
// in one frame from the grenade in the middle (bombs do not set grenades
// off, grenades set off both). It must run without a fault and, with
// every sweep, push, breakage and the end-of-frame removal of 30 objects, in
// at most 5 % of a 60 Hz frame (0.83 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/templates.h"
#include "content/templates/registry.h"
#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/prefs/playerprefs.h"
#include "engine/testing/harness.h"
#include "game/props/bom.h"
#include "game/weapons/nade.h"
#include "tests/engine/prefs_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets the grenade off from inside a frame, as a contact or a fuse would, so
// the blasts' removals happen at the end of that same frame.
class Fuse : public eng::Behaviour {
  ENG_COMPONENT(Fuse)

 public:
  eng::Ref<Nade> nade;
  void Update() override {
    if (nade) nade->Explode();
    nade = nullptr;
  }
};

// The chain's frame and the frames after it, while everything it threw
// flies off, each timed alone.
constexpr int kFramesAfter = 30;

// Builds the pile and returns the grenade that starts it.
Nade* BuildPile() {
  levelfile::Wall floor;
  floor.pos = {0, -1};
  floor.size = {30, 1};
  content::BuildWall(nullptr, floor, "city");
  eng::Prefab bomb = templates::Load("Bomb"), grenade = templates::Load("Grenade");
  Nade* middle = nullptr;
  for (int i = 0; i < 30; ++i) {
    eng::Vector3 at{-3.0f + 0.75f * static_cast<float>(i % 10), 0.3f + 0.75f * static_cast<float>(i / 10), 0};
    eng::GameObject* go = eng::Instantiate(i % 3 == 2 ? grenade : bomb, at, eng::Quaternion::identity());
    if (i == 14) middle = go->GetComponent<Nade>();
  }
  for (int i = 0; i < 6; ++i) {
    levelfile::Ragdoll r;
    r.pos = {-5.0f + 2.0f * static_cast<float>(i), -0.5f};
    content::BuildEnemy(nullptr, r);
  }
  for (int i = 0; i < 8; ++i) {
    levelfile::Box b;
    b.tag = "CanDestroyBox";
    b.pos = {5.0f, -0.5f + static_cast<float>(i)};
    content::BuildBox(nullptr, b);
  }
  return middle;
}

// The game writes every line to its log file, and a chain logs a line per
// body part it catches: the file is part of the frame's cost.
class ScratchLogFile {
 public:
  ScratchLogFile() { eng::Debug::OpenLogFile(dir_.path()); }
  ~ScratchLogFile() { eng::Debug::CloseLogFile(); }

 private:
  prefs_testing::TempDir dir_;
};

struct ChainTimes {
  double chainFrame = 0;  // the frame the pile goes off in
  double worstFrame = 0;  // of it and the frames after
  bool missed = false;    // some bomb or grenade did not go off
};

// One pile, set off and followed for kFramesAfter frames, each frame timed
// alone. Only the frames count toward the benchmark's own time.
ChainTimes RunChain(benchmark::State* state) {
  if (state) state->PauseTiming();
  ChainTimes out;
  eng::testing::Harness h;
  h.log.Stop();  // the game keeps no log lines in memory, only its file
  Nade* first = BuildPile();
  h.Step(2);  // awake and started, nothing has gone off
  eng::GameObject::Create("Fuse")->AddComponent<Fuse>()->nade = first;
  if (state) state->ResumeTiming();
  for (int f = 0; f <= kFramesAfter; ++f) {
    auto t0 = Clock::now();
    h.Step();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    out.worstFrame = std::max(out.worstFrame, ms);
    if (f == 0) out.chainFrame = ms;
  }
  if (state) state->PauseTiming();
  out.missed = !eng::FindObjectsOfType<Bom>().empty() || !eng::FindObjectsOfType<Nade>().empty();
  if (state) state->ResumeTiming();
  return out;
}

void BM_ThirtyBlastChain(benchmark::State& state) {
  eng::PlayerPrefs::OpenInMemory();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  ScratchLogFile logFile;
  // The first chain of a fresh process is reported on its own: in it the
  // heap grows by half a megabyte of new pages, which a game that has
  // played a level before already has. The timed ones follow it.
  ChainTimes cold = RunChain(nullptr);
  double worst = 0, chainFrame = 0;
  std::vector<double> chainFrames;  // every iteration's, for the typical one beside the worst
  bool missed = cold.missed;
  for (auto _ : state) {
    ChainTimes run = RunChain(&state);
    worst = std::max(worst, run.worstFrame);
    chainFrame = std::max(chainFrame, run.chainFrame);
    chainFrames.push_back(run.chainFrame);
    missed |= run.missed;
  }
  if (missed) state.SkipWithError("some bomb or grenade did not go off");
  state.counters["worst_frame_ms"] = worst;
  state.counters["chain_frame_ms"] = chainFrame;
  state.counters["cold_chain_frame_ms"] = cold.chainFrame;
  if (!chainFrames.empty()) {
    auto middle = chainFrames.begin() + static_cast<std::ptrdiff_t>(chainFrames.size() / 2);
    std::nth_element(chainFrames.begin(), middle, chainFrames.end());
    state.counters["chain_frame_median_ms"] = *middle;
  }
  state.counters["budget_ms"] = 16.7 * 0.05;
}
BENCHMARK(BM_ThirtyBlastChain)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
