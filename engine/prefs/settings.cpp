/*
 * Keeps one JSON object of settings in memory and mirrors it to disk on request. Getters look in
 * the loaded file first and then in the defaults, checking the type before handing a value out,
 * while setters change only memory and mark it dirty until Save writes the whole object. All of
 * them work on a single static State, which opens itself on first use. Open decides whether this
 * session has a usable file; an empty path afterwards means changes cannot be saved.
 */
#include "engine/prefs/settings.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/jsontext.h"
#include "engine/prefs/aside.h"
#include "engine/prefs/userdirs.h"

namespace eng {
namespace {

using nlohmann::json;

struct State {
  bool open = false;
  std::string path;   // "" when the folder could not be used
  json file = json::object();      // what settings.json holds
  json defaults = json::object();  // what the game ships with
  // True while `file` holds changes that are not on disk; Save does nothing without it.
  bool dirty = false;
  std::set<std::string, std::less<>> warned;  // keys already reported as the wrong type
};

// Open and Close assign into this one object rather than replace it, so a reference taken before
// EnsureOpen stays good afterwards.
State& S() {
  static State s;
  return s;
}

// Opening this way supplies no defaults document, so a game that ships defaults must call Open
// itself before the first read or write.
void EnsureOpen(State& s) {
  if (!s.open) [[unlikely]]
    Settings::Open(Settings::DefaultDirectory());
}

// The value for `key`: the file's, else the defaults', else null.
const json* Find(State& s, std::string_view key) {
  EnsureOpen(s);
  auto it = s.file.find(key);
  if (it != s.file.end()) return &*it;
  it = s.defaults.find(key);
  if (it != s.defaults.end()) return &*it;
  return nullptr;
}

void WrongType(State& s, std::string_view key, const char* wanted, const json& v) {
  // One warning per key, so a value read every frame does not flood the log. Put clears the mark,
  // and a later mismatch is reported again.
  if (s.warned.find(key) != s.warned.end()) return;
  s.warned.emplace(key);
  Debug::LogWarning(Concat("Settings: \"", key, "\" in ", s.path, " should be ", wanted, " but is ", v.type_name(),
                           "; using the default"));
}

template <typename T>
void Put(std::string_view key, T value) {
  State& s = S();
  EnsureOpen(s);
  s.file[std::string(key)] = std::move(value);
  s.warned.erase(std::string(key));
  s.dirty = true;
}

std::string Dump(const json& j) {
  // Strings set from outside may not be valid UTF-8; write them repaired
  // instead of failing the whole save.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Parses `text` as a settings object; "" or why it is not one.
std::string Parse(const std::string& text, json* out) {
  std::string error;
  auto j = ParseJson(text, &error);
  if (!j) return error;
  // Valid JSON such as [1, 2] is refused too, because keys are looked up at the top level. `out`
  // is left untouched on failure.
  if (!j->is_object()) return std::string("expected a JSON object, found ") + j->type_name();
  *out = std::move(*j);
  return {};
}

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = std::strerror(errno);
    return false;
  }
  // An empty file is not a read failure: the text comes back empty and is left for Parse to judge.
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    *error = "read error";
    return false;
  }
  *text = ss.str();
  return true;
}

}  // namespace

bool Settings::Open(const std::string& dir, std::string_view defaultsJson) {
  State& s = S();
  // Pending changes must go to the old path before the state is wiped.
  if (s.open) Close();
  s = State{};
  // Set before anything below calls Save, whose EnsureOpen would otherwise enter Open again
  // without end.
  s.open = true;

  std::string defaultsError = Parse(std::string(defaultsJson), &s.defaults);
  if (!defaultsError.empty()) {
    // Bad defaults do not make Open fail; the settings file is still loaded.
    Debug::LogError(Concat("Settings: the default settings are not a JSON object (", defaultsError, "); ignoring them"));
    s.defaults = json::object();
  }
  if (dir.empty()) {
    Debug::LogError("Settings: no config folder could be found; settings will not be saved this session");
    s.file = s.defaults;
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Debug::LogError(Concat("Settings: cannot create the config folder ", dir, " (", ec.message(),
                           "); settings will not be saved this session"));
    s.file = s.defaults;
    return false;
  }
  std::string path = (std::filesystem::path(dir) / "settings.json").string();
  s.path = path;

  if (!std::filesystem::exists(path, ec)) {
    s.file = s.defaults;
    // Save returns early when nothing is dirty, so without this the new file would not be created.
    s.dirty = true;
    return Save();
  }

  std::string text, error;
  if (ReadFile(path, &text, &error)) error = Parse(text, &s.file);
  // The defaults are not merged into a file that loaded; keys it lacks are found through Find
  // instead.
  if (error.empty()) return true;

  auto moved = prefs_detail::MoveAside(path, "broken");
  if (!moved.ok) {
    Debug::LogError(Concat("Settings: ", path, " is broken (", error, ") and could not be moved aside (", moved.error,
                           "); using the defaults and leaving the file untouched"));
    s.file = s.defaults;
    // With no path Save refuses to write, which protects the broken file still lying there.
    s.path.clear();
    return false;
  }
  Debug::LogError(Concat("Settings: ", path, " is broken (", error, "); it was moved to ", moved.newPath,
                         " and the defaults are used"));
  s.file = s.defaults;
  s.dirty = true;
  return Save();
}

void Settings::Close() {
  State& s = S();
  if (!s.open) return;
  Save();
  s = State{};
}

void Settings::ResetForTesting() { S() = State{}; }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  State& s = S();
  const json* v = Find(s, key);
  if (!v) return std::string(defaultValue);
  if (v->is_string()) return v->get<std::string>();
  WrongType(s, key, "text", *v);
  return std::string(defaultValue);
}

// Never truncates or wraps: 3.0 gives 3, but 3.5 and 3000000000 both warn and give the default.
int Settings::GetInt(std::string_view key, int defaultValue) {
  State& s = S();
  const json* v = Find(s, key);
  if (!v) return defaultValue;
  if (v->is_number_integer()) {
    // Unsigned values above INT64_MAX are clamped so they fail the range check instead of turning
    // negative.
    int64_t i = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : v->get<int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  } else if (v->is_number_float()) {
    // People write 3.0 for 3 by hand; take it when it is a whole number in range.
    double d = v->get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  WrongType(s, key, "a whole number", *v);
  return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  State& s = S();
  const json* v = Find(s, key);
  if (!v) return defaultValue;
  if (v->is_boolean()) return v->get<bool>();
  WrongType(s, key, "true or false", *v);
  return defaultValue;
}

// The lower bound is -max() because min() of a float is its smallest positive normal value.
float Settings::GetFloat(std::string_view key, float defaultValue) {
  State& s = S();
  const json* v = Find(s, key);
  if (!v) return defaultValue;
  // Past the range of float a conversion is undefined; such a value is as wrong as a text.
  if (auto d = Number(*v, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()))
    return static_cast<float>(*d);
  WrongType(s, key, "a number", *v);
  return defaultValue;
}

void Settings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void Settings::SetInt(std::string_view key, int value) { Put(key, value); }
void Settings::SetBool(std::string_view key, bool value) { Put(key, value); }
void Settings::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity; nlohmann would write null, which reads back as no value.
  if (!std::isfinite(value)) {
    Debug::LogWarning(Concat("Settings: \"", key, "\" cannot hold ", value, "; not changed"));
    return;
  }
  // Widening to double is exact, so the same float comes back on reading.
  Put(key, static_cast<double>(value));
}

bool Settings::HasKey(std::string_view key) { return Find(S(), key) != nullptr; }

// Removes only the file's value. If the defaults hold the key, getters return that value next and
// HasKey stays true.
void Settings::DeleteKey(std::string_view key) {
  State& s = S();
  EnsureOpen(s);
  auto it = s.file.find(key);
  if (it == s.file.end()) return;
  s.file.erase(it);
  s.dirty = true;
}

bool Settings::Save() {
  State& s = S();
  EnsureOpen(s);
  if (!s.dirty) return true;
  if (s.path.empty()) return false;
  std::string error = prefs_detail::WriteFileAtomically(s.path, Dump(s.file));
  if (!error.empty()) {
    Debug::LogError(Concat("Settings: saving ", s.path, " failed (", error, "); the old file is kept"));
    return false;
  }
  // Cleared only after a successful write, so a failed Save is tried again by the next one.
  s.dirty = false;
  return true;
}

// Does not open the settings, so it is empty before first use.
std::string Settings::path() { return S().path; }
std::string Settings::DefaultDirectory() { return UserDirs::Config(); }

}  // namespace eng
