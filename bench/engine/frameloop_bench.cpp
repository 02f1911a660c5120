// The frame loop's per-behaviour cost: Runtime::Frame dispatching Update to
// 10,000 behaviours whose Update is empty, beside a plain loop of 10,000
// virtual calls. Judged by the ratio of the two (target: at most 2).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/testing/harness.h"

namespace {

constexpr int kCount = 10000;

class Empty : public eng::Behaviour {
  ENG_COMPONENT(Empty)
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

// The hand-written baseline: objects about the size of a component, each
// allocated on its own like components are, called through the vtable.
// The body stays out of line so each element costs a real call.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
  char payload[160] = {};
};
struct PlainA : Plain {
  __attribute__((noinline)) void Update() override { benchmark::ClobberMemory(); }
};

void BM_FrameLoop(benchmark::State& state) {
  eng::testing::Harness h;
  for (int i = 0; i < kCount; ++i) eng::GameObject::Create("b")->AddComponent<Empty>();
  h.Step(2);
  for (auto _ : state) eng::Runtime::Get().Frame(1.0f / 60.0f);
  state.counters["behaviours"] = kCount;
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

void BM_VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> items;
  for (int i = 0; i < kCount; ++i) {
    items.push_back(std::make_unique<PlainA>());
    benchmark::DoNotOptimize(new char[96]);  // spacing like a game object and its transform
  }
  for (auto _ : state)
    for (auto& p : items) p->Update();
}
BENCHMARK(BM_VirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

// Prints the ratio the frame loop is judged by after the usual table.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collect : benchmark::ConsoleReporter {
    double frame = 0, plain = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (auto& r : runs) {
        if (r.benchmark_name() == "BM_FrameLoop") frame = r.GetAdjustedRealTime();
        if (r.benchmark_name() == "BM_VirtualCalls") plain = r.GetAdjustedRealTime();
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.plain > 0)
    std::printf("frame loop / virtual calls = %.2f (target <= 2.0)\n", reporter.frame / reporter.plain);
  benchmark::Shutdown();
  return 0;
}
