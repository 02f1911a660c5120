#include "engine/core/jsontext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"

namespace eng {
namespace {

// "line L, column C" of the byte at `offset` (0-based) of `text`.
std::string Where(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return Concat("line ", line, ", column ", offset - lineStart + 1);
}

// The offset of the first bracket that opens a container deeper than
// kMaxJsonDepth, or npos. Brackets inside strings do not count; one linear
// pass, so a hostile text costs no more than its length.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (size_t at = TooDeepAt(text); at != std::string_view::npos)
    return fail(Concat("nested deeper than ", kMaxJsonDepth, " levels at ", Where(text, at)));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.what() quotes the text last read, so only the position is kept.
    return fail("not valid JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0));
  } catch (const nlohmann::json::exception&) {
    return fail("not valid JSON: a number is out of range");  // 1e400: the library gives no position
  }
}

std::optional<int64_t> WholeNumber(const nlohmann::json& v, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (hi < 0 || u > static_cast<uint64_t>(hi) || static_cast<int64_t>(u) < lo) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (!v.is_number_integer()) return std::nullopt;
  int64_t i = v.get<int64_t>();
  if (i < lo || i > hi) return std::nullopt;
  return i;
}

std::optional<double> Number(const nlohmann::json& v, double lo, double hi) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
  return d;
}

namespace {

// obj[key] through `read` into `out`; `wanted` says what it should be.
template <typename T, typename Read>
bool ReadKey(const nlohmann::json& obj, const char* key, T& out, std::string& error, Read read, const std::string& wanted) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  auto v = read(*it);
  if (!v) {
    error = Concat("'", key, "' must be ", wanted);
    return false;
  }
  out = *v;
  return true;
}

}  // namespace

bool ReadWhole(const nlohmann::json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out, std::string& error) {
  return ReadKey(obj, key, out, error, [&](const nlohmann::json& v) { return WholeNumber(v, lo, hi); },
                 Concat("a whole number from ", lo, " to ", hi));
}

bool ReadNumber(const nlohmann::json& obj, const char* key, double lo, double hi, double& out, std::string& error) {
  return ReadKey(obj, key, out, error, [&](const nlohmann::json& v) { return Number(v, lo, hi); },
                 Concat("a number from ", lo, " to ", hi));
}

}  // namespace eng
