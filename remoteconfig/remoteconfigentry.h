#pragma once
#include <cstdint>
#include <string>

namespace Tavoro::RemoteConfig {

enum class RemoteConfigType : int32_t { BOOL = 0, INT = 1, STRING = 2 };
enum class RemoteFetchStatus : int32_t { NotFetch = 0, Fetching = 1, FetchFinish = 2 };

// One parameter: its key at the service, its type, its default and its
// current value, both in text form.
struct RemoteConfigEntry {
  std::string key;
  RemoteConfigType type = RemoteConfigType::BOOL;
  std::string defaultValue;
  std::string value;

  // INT: a 32-bit decimal integer; BOOL: "true" or "false" in any case;
  // surrounding white space is ignored and blank is invalid. STRING (and any
  // other type) is always valid.
  bool IsValidDefaultValue() const;
  void SetValue(bool v) { value = v ? "True" : "False"; }
  void SetValue(int32_t v) { value = std::to_string(v); }
  void SetValue(std::string v) { value = std::move(v); }
  void SetValue(const char* v) { value = v ? v : ""; }
};

namespace detail {
bool IsBlank(const std::string& s);
std::string TrimLower(const std::string& s);
std::string Trim(const std::string& s);
bool ParseInt32(const std::string& trimmedLower, int32_t& out);
bool ParseBool(const std::string& trimmedLower, bool& out);
}  // namespace detail

}  // namespace Tavoro::RemoteConfig
