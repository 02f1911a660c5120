// The network-time and region answers from arbitrary bytes, taken the way
// the look-ups take an answer that arrived, then every decision that reads
// them: the ad gate for both kinds of ad, the hour, the weekday, the work
// day (with the calendar), and a few seconds of the network clock running.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/debug.h"
#include "engine/testing/harness.h"
#include "game/ads/adcensor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  eng::testing::Harness h(0.5f);  // long frames: the clock's seconds come in few of them
  ADCensor::ResetState();
  ADCensor::adRestrict = ADCensor::TimeStemp | ADCensor::freeTime | ADCensor::Area | ADCensor::WorkDay;
  ADCensor::TakeTimeAnswer(text);
  ADCensor::TakeRegionAnswer(text);
  ADCensor::RequestSpecialDay();
  (void)ADCensor::CanShowCustom(true);
  (void)ADCensor::CanShowVideo(true);
  (void)ADCensor::InRestrictTime();
  (void)ADCensor::InFreeTime();
  (void)ADCensor::IsWeekend();
  (void)ADCensor::IsWorkDay();
  h.Advance(2.5f);  // the network clock counts on by itself, once a second
  (void)ADCensor::IsWorkDay();
  ADCensor::ResetState();
  return 0;
}
