// Holiday calendars, remote configuration and --extract-chars text from
// arbitrary bytes (one target: each reader is small and they share input).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/debug.h"
#include "game/ads/adcensor.h"
#include "game/localization/chinesecharcterextractor.h"
#include "remoteconfig/remoteconfigdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto list = ADCensor::ParseCalendar(text))
    for (const auto& day : list->specialDays) (void)day.date.size();
  if (auto config = Tavoro::RemoteConfig::RemoteConfigData::FromJson(text)) (void)config->RemoteConfigList.size();
  std::string chars = ExtractChineseCharacters(text);
  if (chars.size() > text.size()) __builtin_trap();  // each ideograph is taken from the text once
  return 0;
}
