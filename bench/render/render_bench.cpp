// Drawing benchmarks, and `--screens DIR` to write the sample pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/render/sample_scene.h"
#include "content/art/stock.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/rendersystem.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"

namespace {

// Times whole frames of the load scene, 500 sprites and 20 lines. The scene and the target are
// built before the timed loop, so their cost does not count.
void FrameOffscreen(benchmark::State& state, int supersample, bool upright = false) {
  eng::testing::Harness h;
  bench_render::BuildLoadScene(500, 20, upright);
  eng::OffscreenTarget target(1920, 1080, supersample);
  target.RenderFrame();  // meshes are built on first use; measure steady frames
  for (auto _ : state) {
    target.RenderFrame();
    benchmark::DoNotOptimize(target.GetPixel(0, 0));
  }
  // The statistics are those of the last frame drawn, so the counters give one frame's work and
  // not a sum over the iterations.
  auto stats = eng::RenderSystem::lastFrameStats();
  state.counters["renderers"] = stats.renderersDrawn;
  state.counters["triangles"] = stats.triangles;
  state.counters["drawCalls"] = stats.drawCalls;
}

void BM_Frame500Sprites20Lines_1080p(benchmark::State& state) { FrameOffscreen(state, 1); }
void BM_Frame500Sprites20Lines_1080p_Supersampled(benchmark::State& state) { FrameOffscreen(state, 2); }
// Levels stand mostly upright: turned pictures are the software blitter's slow case.
void BM_Frame500UprightSprites20Lines_1080p(benchmark::State& state) { FrameOffscreen(state, 1, true); }

// Times frames of the sample scene. How triangles are drawn is a static flag shared by the whole
// process, so it is set here for one benchmark and put back at the end for those that follow.
void SampleSceneFrame(benchmark::State& state, int supersample, bool ownTriangles) {
  eng::testing::Harness h;
  bench_render::BuildSampleScene();
  // Nine frames of 1/60 second bring the particle bursts part-way. The timed loop does not step
  // the scene, so it draws the same moment again and again.
  bench_render::StepScene(0.15f);
  bool keep = eng::Painter::drawTrianglesDirectly;
  eng::Painter::drawTrianglesDirectly = ownTriangles;
  {
    // The inner block ends the target's life before the flag is put back, so the target is used
    // and destroyed under one setting.
    eng::OffscreenTarget target(1920, 1080, supersample);
    target.RenderFrame();
    for (auto _ : state) target.RenderFrame();
  }
  eng::Painter::drawTrianglesDirectly = keep;
}

void BM_SampleSceneFrame_1080p(benchmark::State& state) { SampleSceneFrame(state, 1, true); }
// What screenshots draw: twice the size, averaged down.
void BM_SampleSceneFrame_1080p_Supersampled(benchmark::State& state) { SampleSceneFrame(state, 2, true); }
// The same with every triangle sent through SDL's software renderer.
void BM_SampleSceneFrame_1080p_Supersampled_SdlTriangles(benchmark::State& state) { SampleSceneFrame(state, 2, false); }

// A whole screenshot: a fresh picture (so big sprites are baked or drawn
// again), drawn, averaged down, encoded and written.
void BM_SampleSceneScreenshot_1080p(benchmark::State& state) {
  eng::testing::Harness h;
  bench_render::BuildSampleScene();
  bench_render::StepScene(0.15f);
  std::string path = std::filesystem::temp_directory_path() / "ricochet_bench_screenshot.png";
  for (auto _ : state) {
    // Part of the timed work on purpose: otherwise a later iteration could reuse pictures baked by
    // the one before.
    eng::Sprite::ForgetBakedPictures();
    benchmark::DoNotOptimize(eng::RenderToPng(path, 1920, 1080));
  }
  std::filesystem::remove(path);
}

// First use of every stock sprite: tessellating the whole set once.
void BM_BuildStockSpriteMeshes(benchmark::State& state) {
  art::RegisterStockSprites();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<eng::Sprite> copies;
    for (const auto& n : eng::Sprites::Names()) {
      eng::Sprite s = eng::Sprites::Get(n);
      // A fresh size each round so nothing is cached.
      copies.push_back(s);
    }
    // Static, because the library may call this function several times while it settles on an
    // iteration count: the factor goes on growing, 1.001 in the first round, 1.002 in the second,
    // instead of starting over.
    static float grow = 1;
    grow += 0.001f;
    state.ResumeTiming();
    for (auto& s : copies) benchmark::DoNotOptimize(s.MeshesFor({s.size().x * grow, s.size().y * grow}).size());
  }
}

BENCHMARK(BM_Frame500Sprites20Lines_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500Sprites20Lines_1080p_Supersampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500UprightSprites20Lines_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneFrame_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneFrame_1080p_Supersampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneFrame_1080p_Supersampled_SdlTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSceneScreenshot_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildStockSpriteMeshes)->Unit(benchmark::kMillisecond);

// Returns the process's exit code: 0 when each picture was written, 1 otherwise. A failed picture
// is counted and printed, and the rest are still tried.
int WriteScreens(const std::string& dir) {
  int failures = 0;
  auto shot = [&](const std::string& name, int w, int h) {
    std::string path = dir + "/" + name;
    bool ok = eng::RenderToPng(path, w, h);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    failures += ok ? 0 : 1;
  };
  {
    // Each block has a Harness of its own, destroyed at the closing brace before the next scene is
    // built.
    eng::testing::Harness h;
    bench_render::BuildSampleScene();
    bench_render::StepScene(0.12f);
    shot("render_sample_1080p.png", 1920, 1080);
    shot("render_sample_square.png", 900, 900);
    // Close-ups: the same frame through a zoomed camera.
    eng::Camera* cam = eng::Camera::main();
    // Kept so that the wide view can be put back after the three close-ups.
    float size = cam->orthographicSize;
    eng::Vector3 at = cam->transform()->position();
    cam->orthographicSize = 1.6f;
    cam->transform()->SetPosition({-10.6f, -5.4f, -10});
    shot("render_closeup_player.png", 960, 540);
    cam->transform()->SetPosition({6.8f, -5.4f, -10});
    shot("render_closeup_enemy_hostage.png", 960, 540);
    cam->orthographicSize = 3;
    cam->transform()->SetPosition({-1.5f, -5, -10});
    shot("render_closeup_explosion.png", 960, 540);
    cam->orthographicSize = size;
    cam->transform()->SetPosition(at);
    // With the 8 frames stepped above, these 30 make 38, about 0.63 s. The close-ups come first so
    // that they show the same moment as the wide pictures.
    bench_render::StepScene(0.5f);
    shot("render_sample_later_720p.png", 1280, 720);
  }
  {
    eng::testing::Harness h;
    bench_render::BuildSpriteGallery();
    shot("render_sprite_gallery.png", 1920, 1080);
  }
  {
    eng::testing::Harness h;
    bench_render::BuildLoadScene(500, 20);
    shot("render_bench_scene.png", 1920, 1080);
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  eng::Debug::SetEchoToStderr(true);
  // Looked for before the library reads the arguments, as this mode runs no benchmarks. A
  // --screens with nothing after it does not match, and the benchmarks run.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc) return WriteScreens(argv[i + 1]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
