// The worst frame a player can set off: 20 bombs and 10 grenades on three
// shelves over six enemies, each in the others' reach, with a stack of
// crates beside them, all going off in one frame from the grenade in the
// middle (bombs do not set grenades off, grenades set off both). It is a
// pile a level could hold: nothing starts inside anything else, and it has
// stood long enough to come to rest, as one a player shoots at has. It must
// run without a fault and, with every sweep, push, breakage and the
// end-of-frame removal of 30 objects, in at most 5 % of a 60 Hz frame
// (0.83 ms).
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
  auto wall = [](eng::Vector2 pos, eng::Vector2 size) {
    levelfile::Wall w;
    w.pos = pos;
    w.size = size;
    content::BuildWall(nullptr, w, "city");
  };
  wall({0, -1}, {30, 1});  // the floor, its top at -0.5
  // Shelves 0.75 apart, the lowest just over the enemies' heads.
  constexpr float kShelfTop = 1.65f, kShelfStep = 0.75f, kShelfThickness = 0.1f;
  for (int k = 0; k < 3; ++k)
    wall({0.375f, kShelfTop - kShelfThickness / 2 + kShelfStep * static_cast<float>(k)}, {8, kShelfThickness});
  eng::Prefab bomb = templates::Load("Bomb"), grenade = templates::Load("Grenade");
  Nade* middle = nullptr;
  for (int i = 0; i < 30; ++i) {
    bool isGrenade = i % 3 == 2;
    float radius = isGrenade ? 0.15f : 0.32f;  // each sits on its shelf
    eng::Vector3 at{-3.0f + 0.75f * static_cast<float>(i % 10), kShelfTop + kShelfStep * static_cast<float>(i / 10) + radius, 0};
    eng::GameObject* go = eng::Instantiate(isGrenade ? grenade : bomb, at, eng::Quaternion::identity());
    if (i == 14) middle = go->GetComponent<Nade>();
  }
  for (int i = 0; i < 6; ++i) {
    levelfile::Ragdoll r;
    r.pos = {0.375f + 1.2f * (static_cast<float>(i) - 2.5f), -0.5f};
    content::BuildEnemy(nullptr, r);
  }
  for (int i = 0; i < 8; ++i) {
    levelfile::Box b;
    b.tag = "CanDestroyBox";
    b.pos = {6.5f, static_cast<float>(i)};
    content::BuildBox(nullptr, b);
  }
  return middle;
}

// Frames the pile stands before it is set off: long enough for its bodies to
// fall asleep, as Box2D lets bodies at rest do after half a second.
constexpr int kFramesToRest = 45;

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
  h.Step(kFramesToRest);
  // Nothing may have gone off yet: a pile that sets itself off is no chain.
  out.missed = eng::FindObjectsOfType<Bom>().size() + eng::FindObjectsOfType<Nade>().size() != 30;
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
  out.missed |= !eng::FindObjectsOfType<Bom>().empty() || !eng::FindObjectsOfType<Nade>().empty();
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
  if (missed) state.SkipWithError("the pile went off before its fuse, or some of it did not go off");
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
