/*
 * Parses the text form of BOOL and INT parameters, and judges defaults with those same parsers.
 * ParseInt32 and ParseBool skip no white space and ParseBool knows lower case only, so text goes
 * through TrimLower first. Both write their result only on success.
 */
#include "remoteconfig/remoteconfigentry.h"

#include <cctype>
#include <charconv>

namespace Tavoro::RemoteConfig {

namespace detail {
bool IsBlank(const std::string& s) {
  // std::isspace is undefined for negative values other than EOF, which a plain char can hold,
  // hence the unsigned type.
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // For blank text b has reached e, so the result is empty.
  return s.substr(b, e - b);
}

std::string TrimLower(const std::string& s) {
  std::string t = Trim(s);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

bool ParseInt32(const std::string& s, int32_t& out) {
  // An optional sign, then decimal digits only.
  size_t start = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    start = 1;
  }
  // Catches empty text and a lone sign.
  if (start == s.size()) return false;
  int64_t v = 0;
  for (size_t i = start; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stopping here keeps a long run of digits from overflowing v. 2147483648 still passes,
    // because with a minus sign it is INT32_MIN; without one the range check below refuses it.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseBool(const std::string& s, bool& out) {
  if (s == "true") out = true;
  else if (s == "false") out = false;
  else return false;
  return true;
}
}  // namespace detail

bool RemoteConfigEntry::IsValidDefaultValue() const {
  switch (type) {
    case RemoteConfigType::INT: {
      int32_t v;
      return !detail::IsBlank(defaultValue) && detail::ParseInt32(detail::TrimLower(defaultValue), v);
    }
    case RemoteConfigType::BOOL: {
      bool v;
      return !detail::IsBlank(defaultValue) && detail::ParseBool(detail::TrimLower(defaultValue), v);
    }
    default: return true;
  }
}

}  // namespace Tavoro::RemoteConfig
