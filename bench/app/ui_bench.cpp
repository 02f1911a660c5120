// What the UI costs per frame in a busy level: the pointer-over-UI test that
// every weapon asks each frame, and drawing a HUD's texts and images.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/treeversion.h"
#include "engine/input/input.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/eventsystem.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace eng;

namespace {

class Filler : public Behaviour {
  ENG_COMPONENT(Filler)
};

// A level's worth of world objects and a HUD of `widgets` buttons with labels
// under two nested groups.
void BuildHud(int worldObjects, int widgets) {
  for (int i = 0; i < worldObjects; ++i) GameObject::Create("Part")->AddComponent<Filler>();
  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  auto* outer = GameObject::CreateUI("HUD", canvas->transform());
  static_cast<RectTransform*>(outer->transform())->Stretch();
  outer->AddComponent<CanvasGroup>();
  auto* inner = GameObject::CreateUI("Panel", outer->transform());
  static_cast<RectTransform*>(inner->transform())->Stretch();
  inner->AddComponent<CanvasGroup>();
  for (int i = 0; i < widgets; ++i) {
    auto* b = GameObject::CreateUI("B" + std::to_string(i), inner->transform());
    static_cast<RectTransform*>(b->transform())->Place({0, 1}, {120, 60}, {80.0f + (i % 12) * 140.0f, -50.0f - (i / 12) * 80.0f});
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    auto* label = GameObject::CreateUI("Text", b->transform());
    static_cast<RectTransform*>(label->transform())->Stretch();
    label->AddComponent<Text>()->SetText("x" + std::to_string(i));
  }
}

// The second and later questions of a frame (the weapon, the laser sight and
// the arm ask after the event pass): answered from the frame's first walk.
void BM_PointerOverUi(benchmark::State& state) {
  eng::testing::Harness h;
  Screen::SetSize(1920, 1080);
  BuildHud(static_cast<int>(state.range(0)), 40);
  Input::PostMouseMove({960, 300});  // over the play area, not a widget
  h.Step();
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::current()->IsPointerOverGameObject());
}
BENCHMARK(BM_PointerOverUi)->Arg(200)->Arg(2000);

// The first question after the UI changed: the walk over the HUD itself.
void BM_PointerOverUiAfterAChange(benchmark::State& state) {
  eng::testing::Harness h;
  Screen::SetSize(1920, 1080);
  BuildHud(static_cast<int>(state.range(0)), 40);
  Input::PostMouseMove({960, 300});
  h.Step();
  for (auto _ : state) {
    TreeVersion::Bump();
    benchmark::DoNotOptimize(EventSystem::current()->IsPointerOverGameObject());
  }
}
BENCHMARK(BM_PointerOverUiAfterAChange)->Arg(200);

void BM_DrawHud(benchmark::State& state) {
  eng::testing::Harness h;
  BuildHud(0, static_cast<int>(state.range(0)));
  OffscreenTarget target(1280, 720);
  target.RenderFrame();  // texts rasterised once, then drawn from their pictures
  for (auto _ : state) target.RenderFrame();
}
BENCHMARK(BM_DrawHud)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
