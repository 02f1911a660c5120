// Core library hot paths: a process-manager pass, pool get/free pairs and
// state-machine event dispatch. Allocations are counted by replacing the
// global operator new in this program; "allocs/op" must stay 0 for the
// manager pass and the pool pairs once they are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/fsm/fsm.h"
#include "core/pool/memorypool.h"
#include "core/process/processmanager.h"
#include "core/process/vector3interpolateprocess.h"
#include "core/utils/numberconverter.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees the replacement new and delete inlined into one function and
// takes the malloc/free pair for a mismatch; they do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Tavoro::Core::Runtime;
using Process::ProcessState;

// A running process with a little work per update, never finishing by itself.
class Ticker : public Process::Process {
 public:
  void Update(float dt) override { acc += dt; }
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override {}
  void Finish() { SetState(ProcessState::TERMINATED); }
  float acc = 0;
};

void ReportAllocs(benchmark::State& state, long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_ProcessManagerPass100(benchmark::State& state) {
  Process::ProcessManager m;
  for (int i = 0; i < 100; ++i) m.LaunchProcess(std::make_shared<Ticker>());
  m.UpdateProcesses(0.016f);  // warm
  const long before = allocations.load();
  for (auto _ : state) m.UpdateProcesses(0.016f);
  ReportAllocs(state, before);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ProcessManagerPass100);

// The same pass while processes keep ending and handing over to followers
// (two rings of 50 that terminate in turn), so the deferred lists are used.
void BM_ProcessManagerPassWithHandovers(benchmark::State& state) {
  Process::ProcessManager m;
  std::vector<std::shared_ptr<Ticker>> a, b;
  for (int i = 0; i < 50; ++i) {
    a.push_back(std::make_shared<Ticker>());
    b.push_back(std::make_shared<Ticker>());
  }
  for (int i = 0; i < 50; ++i) {
    a[i]->Attach(b[i]);
    b[i]->Attach(a[i]);
    m.LaunchProcess(a[i]);
    m.LaunchProcess(b[(i + 1) % 50]);  // 100 running: every b is running alongside
  }
  size_t k = 0;
  m.UpdateProcesses(0.016f);
  const long before = allocations.load();
  for (auto _ : state) {
    // One process ends per pass; its follower starts at the end of the pass.
    const auto& list = m.Processes();
    static_cast<Ticker*>(list[k % list.size()].get())->Finish();
    ++k;
    m.UpdateProcesses(0.016f);
  }
  ReportAllocs(state, before);
  state.counters["running"] = static_cast<double>(m.Processes().size());
}
BENCHMARK(BM_ProcessManagerPassWithHandovers);

void BM_MemoryPoolGetFree(benchmark::State& state) {
  static Pool::MemoryPool<Process::Vector3InterpolateProcess>* pool = nullptr;
  if (state.thread_index() == 0) pool = new Pool::MemoryPool<Process::Vector3InterpolateProcess>(64);
  const long before = allocations.load();
  for (auto _ : state) {
    auto p = pool->Get();
    benchmark::DoNotOptimize(p.get());
    pool->Free(std::move(p));
  }
  if (state.thread_index() == 0) {
    ReportAllocs(state, before);
    delete pool;
  }
}
BENCHMARK(BM_MemoryPoolGetFree)->Threads(1)->Threads(4);

class Counter : public FSM::FSMAction {
 public:
  using FSMAction::FSMAction;
  void OnEnter() override { ++n; }
  void OnExit() override { ++n; }
  long n = 0;
};

void BM_FSMEventDispatch(benchmark::State& state) {
  FSM::FSM fsm("bench");
  auto* idle = fsm.AddState(1);
  auto* run = fsm.AddState(2);
  idle->AddTransition(10, run);
  run->AddTransition(11, idle);
  for (auto* s : {idle, run})
    for (int i = 0; i < 2; ++i) FSM::FSMAction::Create<Counter>(s);
  fsm.Start(1);
  int event = 10;
  const long before = allocations.load();
  for (auto _ : state) {
    fsm.SendEvent(event);
    event = event == 10 ? 11 : 10;
  }
  ReportAllocs(state, before);
}
BENCHMARK(BM_FSMEventDispatch);

void BM_ToStringN0(benchmark::State& state) {
  const Utils::BigInteger n("123456789012345678901234567890");
  for (auto _ : state) benchmark::DoNotOptimize(Utils::NumberConverter::ToStringN0(n, Utils::NumberLengthType::Long));
}
BENCHMARK(BM_ToStringN0);

}  // namespace

BENCHMARK_MAIN();
