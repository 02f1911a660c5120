// The ad gate runs for every ad request; these show what one decision and
// the one-time calendar read cost.
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/testing/harness.h"
#include "game/ads/adcensor.h"
#include "game/ads/holidaycalendar.h"

namespace {

void Prepare() {
  ADCensor::ResetState();
  ADCensor(1734606000, false, ADCensor::WorkDay);
  ADCensor::deviceClock = [] { return int64_t{1741572000}; };  // a work-day morning, 2025
}

void BM_DecisionWithCalendar(benchmark::State& state) {
  eng::testing::Harness h;
  Prepare();
  ADCensor::CanShowCustom(true);  // reads the calendar once
  for (auto _ : state) benchmark::DoNotOptimize(ADCensor::CanShowCustom(true));
  ADCensor::ResetState();
}
BENCHMARK(BM_DecisionWithCalendar);

void BM_FirstDecisionReadsCalendars(benchmark::State& state) {
  eng::testing::Harness h;
  for (auto _ : state) {
    state.PauseTiming();
    Prepare();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ADCensor::CanShowCustom(true));
  }
  ADCensor::ResetState();
}
BENCHMARK(BM_FirstDecisionReadsCalendars);

void BM_ParseOneYear(benchmark::State& state) {
  const std::string& text = BuiltInHolidayCalendars().at(2024);
  for (auto _ : state) benchmark::DoNotOptimize(ADCensor::ParseCalendar(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOneYear);

}  // namespace

BENCHMARK_MAIN();
