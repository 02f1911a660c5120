// settings.json from arbitrary bytes: opened, read as every kind, saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/prefs/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  // The process id in the name keeps fuzzing processes that run side by side from overwriting each
  // other's file.
  static const std::string dir = std::filesystem::temp_directory_path() / ("ricochet-fuzz-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::Settings::ResetForTesting();
  eng::Settings::Open(dir, R"({"window.width": 1280, "audio.volume": 0.8, "lang": "", "window.fullscreen": false})");
  // The first four keys have a default of a different kind each (whole number, fraction, string,
  // bool) and the last has none. Reading each as all four types covers mismatches such as a string
  // asked for as an int.
  for (const char* key : {"window.width", "audio.volume", "lang", "window.fullscreen", "ads.timeKey"}) {
    (void)eng::Settings::GetInt(key);
    (void)eng::Settings::GetFloat(key);
    (void)eng::Settings::GetString(key);
    (void)eng::Settings::GetBool(key);
  }
  eng::Settings::SetInt("window.width", 1024);
  // Saving has to succeed whatever the input file held, since the folder was made afresh above.
  if (!eng::Settings::Save()) __builtin_trap();
  eng::Settings::ResetForTesting();
  return 0;
}
