// The saved store opened from damaged bytes: read, written, saved, reopened.
// A store that cannot be used is moved aside; nothing may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  static const std::string dir = std::filesystem::temp_directory_path() / ("ricochet-fuzz-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::PlayerPrefs::ResetForTesting();
  eng::PlayerPrefs::Open(dir);
  for (const auto& key : eng::PlayerPrefs::Keys()) (void)eng::PlayerPrefs::GetString(key);
  eng::PlayerPrefs::SetInt("Coins", 7);
  bool saved = eng::PlayerPrefs::Save();
  eng::PlayerPrefs::Close();
  if (saved) {
    eng::PlayerPrefs::Open(dir);
    if (eng::PlayerPrefs::GetInt("Coins") != 7) __builtin_trap();  // a save that returned is kept
    eng::PlayerPrefs::ResetForTesting();
  }
  return 0;
}
