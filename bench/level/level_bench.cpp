// Level costs: reading and building each shipped level (it must fit in one
// 60 Hz frame, 16.7 ms), and the worst frame of physics and game logic
// while the heaviest level replays its stored solution (at most 5 % of a
// frame, 0.83 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "content/levelbuilder.h"
#include "content/levelfile.h"
#include "content/levelinfo.h"
#include "content/levelscene.h"
#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/level/gamemanager.h"
#include "game/level/levelads.h"
#include "game/weapons/bullet.h"

namespace {

using Clock = std::chrono::steady_clock;

// The mode and number are what levelfile::Load takes. The label, folder and number joined by a
// slash, names the level in benchmark names and in the final report.
struct Shipped {
  GameMode mode;
  int number;
  std::string label;
};

// Levels come out grouped by mode, numbered from 1 within each. main takes the front of this list
// without checking, so at least one level has to be found.
std::vector<Shipped> AllLevels() {
  std::vector<Shipped> out;
  for (GameMode m : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    for (int n = 1; n <= levelfile::CountLevels(m); ++n)
      out.push_back({m, n, std::string(levelfile::ModeFolder(m)) + "/" + std::to_string(n)});
  return out;
}

// Sets process-wide state, so main runs it before it counts or loads levels. The two ad hooks do
// nothing, and the callback handed to the first is dropped without being called.
void SetUp() {
  eng::Debug::SetEchoToStderr(false);
  eng::PlayerPrefs::OpenInMemory();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  LevelAds::SetHooksForTesting([](LevelAds::Point, std::function<void()>) {}, [](const std::string&) {});
  content::RegisterGameScenes();
}

// Read the file, build the level in the scene, take it down again.
void BM_LoadLevel(benchmark::State& state, Shipped level) {
  eng::testing::Harness h;
  // The first load of a run also draws the sprites it is the first to use.
  double first = -1;
  // Google Benchmark may run this function several times with growing iteration counts. Each run
  // starts again with first at -1, so first_ms belongs to the run that is reported.
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto data = levelfile::Load(level.mode, level.number);
    // A level that fails to load leaves root null; the iteration then times the attempt alone and
    // has nothing to destroy.
    eng::GameObject* root = data ? content::BuildLevel(*data) : nullptr;
    if (first < 0) first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // Taking the level down is kept out of the measured time, and it happens at once so that
    // levels don't pile up in the scene from one iteration to the next.
    state.PauseTiming();
    if (root) eng::DestroyImmediate(root);
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
}

// Builds the level in a harness of its own and counts the Rigidbody2D components found. A level
// that does not load counts as 0.
int BodyCount(GameMode mode, int number) {
  auto data = levelfile::Load(mode, number);
  if (!data) return 0;
  eng::testing::Harness h;
  content::BuildLevel(*data);
  return static_cast<int>(eng::FindObjectsOfType<eng::Rigidbody2D>().size());
}

// The real level scene replaying the stored solution through the pointer;
// every frame (fixed physics steps, contacts, input, game logic) is timed.
struct ReplayTimes {
  // These stay at zero, and won at false, when Replay returns before its first timed frame.
  double worstMs = 0, meanMs = 0;
  int frames = 0;
  bool won = false;
};

ReplayTimes Replay(GameMode mode, int number) {
  ReplayTimes out;
  eng::testing::Harness h;
  SetUp();
  // Mode and number reach the scene only through this selection, so it has to be written before
  // the scene loads.
  SaveKeys::WriteSelection(mode, number);
  eng::SceneManager::LoadSceneNow(1);
  h.Step(2);
  auto* gm = GameManager::Instance.get();
  auto* info = eng::FindObjectOfType<LevelInfo>();
  if (!gm || !info) return out;
  auto panelUp = [] {
    auto* p = eng::GameObject::Find("ChapterPanel");
    return p && p->activeInHierarchy();
  };
  // Waits, untimed, until the panel is gone or inactive. The cap of 400 steps keeps a panel that
  // stays up from hanging the benchmark.
  for (int i = 0; i < 400 && panelUp(); ++i) h.Step();
  gm->TurnOffInstructionPanel();
  for (int i = 0; i < 400 && !gm->canShot; ++i) h.Step();
  double total = 0;
  // Runs the frame directly between two clock readings and adds to the totals of the whole replay,
  // so only frames driven through this lambda count towards the worst and the mean.
  auto timed = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      auto t0 = Clock::now();
      eng::Runtime::Get().Frame(h.frameSeconds());
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      out.worstMs = std::max(out.worstMs, ms);
      total += ms;
      ++out.frames;
    }
  };
  // Solution points are in world space while the pointer works in screen space. Each call converts
  // with the camera as it stands then, so press and release are worked out separately.
  auto screen = [](eng::Vector2 w) {
    eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    return eng::Vector2{s.x, s.y};
  };
  // One shot is 3 frames pressed, 2 after release, up to 240 while bullets remain and 30 to
  // settle: at most 275 timed frames. Shots left over after a win or loss are not fired.
  for (auto aim : info->solution) {
    if (gm->hasWon || gm->hasLost) break;
    h.PointerDown(screen(aim));
    timed(3);
    h.PointerUp(screen(aim));
    timed(2);
    for (int i = 0; i < 240 && !eng::FindObjectsOfType<Bullet>().empty(); ++i) timed(1);
    timed(30);
  }
  // The last shot may decide the level late, so up to 360 more frames are timed while waiting for
  // a result.
  for (int i = 0; i < 360 && !gm->hasWon && !gm->hasLost; ++i) timed(1);
  out.won = gm->hasWon;
  out.meanMs = out.frames ? total / out.frames : 0;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  SetUp();
  auto levels = AllLevels();
  // The very first load of the process: every sprite it uses is drawn then.
  double cold = 0;
  {
    // This harness ends with the block, before the benchmarks create theirs.
    eng::testing::Harness h;
    auto t0 = Clock::now();
    auto data = levelfile::Load(levels.front().mode, levels.front().number);
    if (data) content::BuildLevel(*data);
    cold = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  for (const auto& l : levels)
    benchmark::RegisterBenchmark(("BM_LoadLevel/" + l.label).c_str(), BM_LoadLevel, l)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);

  // Prints the usual table through the base class and keeps the slowest mean with its name, and
  // the slowest first load, for the summary below.
  struct Collect : benchmark::ConsoleReporter {
    double worstMean = 0, worstFirst = 0;
    std::string worstName;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (auto& r : runs) {
        double ms = r.GetAdjustedRealTime();  // milliseconds (the unit asked for)
        if (ms > worstMean) worstMean = ms, worstName = r.benchmark_name();
        auto it = r.counters.find("first_ms");
        if (it != r.counters.end()) worstFirst = std::max(worstFirst, static_cast<double>(it->second));
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("level load: slowest mean %.3f ms (%s), slowest first load of a run %.3f ms (target < 16.7 ms)\n",
              reporter.worstMean, reporter.worstName.c_str(), reporter.worstFirst);
  std::printf("first level load of the process (%s, sprites drawn on first use): %.3f ms\n", levels.front().label.c_str(), cold);

  // The heaviest level by simulated bodies.
  Shipped heaviest = levels.front();
  // Starting at -1 lets even a level with no bodies be picked, and the strict comparison keeps the
  // earlier level on a tie: counts of 12, 30, 30 choose the second.
  int most = -1;
  for (const auto& l : levels) {
    int n = BodyCount(l.mode, l.number);
    if (n > most) most = n, heaviest = l;
  }
  ReplayTimes t = Replay(heaviest.mode, heaviest.number);
  std::printf("replay of %s (%d bodies): %d frames, %s, worst frame %.3f ms = %.1f %% of 16.7 ms (target <= 5 %%), mean %.3f ms\n",
              heaviest.label.c_str(), most, t.frames, t.won ? "won" : "NOT WON", t.worstMs, t.worstMs / 16.667 * 100,
              t.meanMs);
  benchmark::Shutdown();
  LevelAds::ClearHooksForTesting();
  return 0;
}
