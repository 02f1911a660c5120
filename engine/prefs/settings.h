#pragma once
#include <string>
#include <string_view>

namespace eng {

// The app's settings: a JSON object in `settings.json` in the config folder
// (UserDirs::Config(), or the folder given to Open), meant to be read and
// edited by people as well. Keys are top-level names; getters give the
// file's value, else the defaults document's value, else the caller's
// default. Save() writes a temporary file and renames it over the old one,
// so a crash never leaves half a file. A broken file is reported, moved aside
// (kept) and replaced by the defaults.
//
// Main thread only.
class Settings {
 public:
  // Opens `dir`/settings.json, creating it from `defaultsJson` (a JSON object)
  // when absent. True when the file is usable on disk.
  static bool Open(const std::string& dir, std::string_view defaultsJson = "{}");
  // Saves pending changes and closes; the next use opens the default folder.
  static void Close();
  // Forgets everything without saving.
  static void ResetForTesting();

  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetBool(std::string_view key, bool value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Writes the file when something changed. False when writing failed.
  static bool Save();

  static std::string path();
  static std::string DefaultDirectory();
};

}  // namespace eng
