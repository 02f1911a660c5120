// What a frame of the menu's map view costs with every level of the four
// modes played: the controller re-reads all 336 stars keys twice and every
// win key once each frame, building each key's text anew. The frame's
// budget for it is 5 % of 16.7 ms (0.83 ms).
#include <benchmark/benchmark.h>

#include "content/levelscene.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/rendersystem.h"
#include "engine/testing/harness.h"
#include "game/level/levelads.h"
#include "game/level/savekeys.h"
#include "game/menu/uimanager.h"

namespace {

void PlayEverything() {
  eng::PlayerPrefs::SetInt(SaveKeys::kDataTransferred, 1);
  for (GameMode mode : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    for (int n = 1; n <= SaveKeys::LevelCount(mode); ++n) {
      eng::PlayerPrefs::SetInt(SaveKeys::WinKey(mode, n), 1);
      eng::PlayerPrefs::SetInt(SaveKeys::StarKey(mode, n), 1 + n % 3);
    }
}

struct MenuScene {
  eng::testing::Harness h;
  MenuScene() {
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    LevelAds::SetHooksForTesting([](LevelAds::Point, std::function<void()>) {}, [](const std::string&) {});
    content::RegisterGameScenes();
    PlayEverything();
    eng::SceneManager::LoadSceneNow(0);
    h.Step(3);
  }
  ~MenuScene() { LevelAds::ClearHooksForTesting(); }
};

// The controller's own per-frame work: labels from every key.
void BM_MenuLabelsFromEveryKey(benchmark::State& state) {
  MenuScene m;
  UIManager* ui = UIManager::Instance.get();
  for (auto _ : state) {
    ui->Update();
    benchmark::DoNotOptimize(ui->stars);
  }
  state.counters["stars"] = ui->stars;
}
BENCHMARK(BM_MenuLabelsFromEveryKey)->Unit(benchmark::kMicrosecond);

// A whole frame of the map view without drawing: every component's update.
void BM_MenuFrame(benchmark::State& state) {
  MenuScene m;
  for (auto _ : state) m.h.Step();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn into an off-screen picture, as a player sees it.
void BM_MenuFrameDrawn(benchmark::State& state) {
  MenuScene m;
  eng::OffscreenTarget target(1920, 1080);
  target.RenderFrame();
  for (auto _ : state) {
    m.h.Step();
    target.RenderFrame();
  }
}
BENCHMARK(BM_MenuFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
