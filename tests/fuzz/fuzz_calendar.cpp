// A holiday calendar file from arbitrary bytes, found in the data folder
// the way the game finds one (holidays/2026.json, read over the built-in
// year), then asked about every day of that year.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "game/ads/adcensor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = std::filesystem::temp_directory_path() / ("ricochet-fuzz-calendar-" + std::to_string(getpid()));
  static bool ready = (eng::Debug::SetEchoToStderr(false), std::filesystem::create_directories(dir + "/holidays"),
                       eng::Resources::SetDataRoot(dir), true);
  (void)ready;
  std::ofstream(dir + "/holidays/2026.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ADCensor::ResetState();
  ADCensor::useRealTime = false;
  ADCensor::RequestSpecialDay();
  // Noon in Beijing on each day of 2026 (1 January 2026 00:00 Beijing is 1767196800 - 8 h).
  constexpr int64_t kNewYearNoon = 1767196800 - 8 * 3600 + 12 * 3600;
  for (int day = 0; day < 365; ++day) {
    int64_t stamp = kNewYearNoon + day * int64_t{86400};
    ADCensor::deviceClock = [stamp] { return stamp; };
    (void)ADCensor::IsWorkDay();
  }
  ADCensor::ResetState();
  return 0;
}
