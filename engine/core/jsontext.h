#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// How deeply containers may nest in any JSON the game reads. Copying,
// comparing and writing a JSON value recurse once per level, so a file
// nested thousands deep would overflow the stack long after it was read.
inline constexpr int kMaxJsonDepth = 64;

// Reads `text` as one JSON value. A text nested deeper than kMaxJsonDepth is
// refused before anything is built. On a fault: none, and `error` says what
// is wrong and where ("not valid JSON at line 3, column 14"); it never quotes
// the text, which may hold an account key.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr);

// A whole number from lo to hi. A number past the range of the type it is
// read into is out of range, never wrapped round (4294967297 is not 1).
std::optional<int64_t> WholeNumber(const nlohmann::json& v, int64_t lo, int64_t hi);
// A finite number from lo to hi.
std::optional<double> Number(const nlohmann::json& v, double lo, double hi);

// obj[key] read as above into `out`; an absent key leaves `out` as it is.
// Otherwise false, with `error` naming the key and the range.
bool ReadWhole(const nlohmann::json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out, std::string& error);
bool ReadNumber(const nlohmann::json& obj, const char* key, double lo, double hi, double& out, std::string& error);
template <std::integral I>
bool ReadWhole(const nlohmann::json& obj, const char* key, int64_t lo, int64_t hi, I& out, std::string& error) {
  int64_t v = out;
  if (!ReadWhole(obj, key, lo, hi, v, error)) return false;
  out = static_cast<I>(v);
  return true;
}
inline bool ReadNumber(const nlohmann::json& obj, const char* key, double lo, double hi, float& out, std::string& error) {
  double v = out;
  if (!ReadNumber(obj, key, lo, hi, v, error)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace eng
