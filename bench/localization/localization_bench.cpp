// Text table: reading data/Localizing.xml, and lookups as the game makes
// them (a key per call, rotating through every key of the shipped table).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/testing/harness.h"
#include "game/localization/languageselector.h"
#include "game/localization/localizor.h"

namespace {

constexpr int kLookups = 1'000'000;

// Resource settings are process-wide, so both benchmarks set them again before they read anything.
void UseShippedData() {
  eng::Debug::SetEchoToStderr(false);
  eng::Resources::ClearRegistered();
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
}

void BM_LoadTableFile(benchmark::State& state) {
  UseShippedData();
  std::size_t entries = 0;
  for (auto _ : state) {
    // A new reader for each iteration puts its construction and the whole read inside the measured
    // time.
    MyLocFileIO io("Localizing");
    auto table = io.Read();
    entries = table.size();
    benchmark::DoNotOptimize(table);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadTableFile)->Unit(benchmark::kMillisecond);

// kLookups lookups per iteration; "per_lookup" is the time of one.
template <bool Copy>
void BM_Lookups(benchmark::State& state) {
  UseShippedData();
  eng::testing::Harness h;
  // Drops any table already loaded, then sets the language before loading afresh.
  Localizor::Unload();
  LanguageSelector::Instance()->language = MLanguage::CN;
  Localizor::LoadTable();
  std::vector<std::string> keys;
  for (const auto& [key, item] : Localizor::localizingDataDic().Dic()) keys.push_back(key);
  keys.push_back("Not a key");  // misses cost something too
  std::size_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      // The index wraps round the key list and restarts at the first key in each iteration; with 3
      // keys the order is 0, 1, 2, 0.
      const std::string& k = keys[static_cast<std::size_t>(i) % keys.size()];
      // Chosen at compile time, so the timed loop carries no extra branch. Both forms count their
      // hits in found, which keeps the results in use.
      if constexpr (Copy) {
        auto t = Localizor::GetLoc(k, true);
        found += t.has_value();
        benchmark::DoNotOptimize(t);
      } else {
        const std::string* t = Localizor::Find(k);
        found += t != nullptr;
        benchmark::DoNotOptimize(t);
      }
    }
  }
  benchmark::DoNotOptimize(found);
  // The rate is lookups per second, and inverting it gives seconds per lookup: 10 iterations in
  // 0.5 s are 10,000,000 lookups, or 50 ns each.
  state.counters["per_lookup"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Localizor::Unload();
}
BENCHMARK(BM_Lookups<true>)->Name("BM_1M_GetLoc")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookups<false>)->Name("BM_1M_Find")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
