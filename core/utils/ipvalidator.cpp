/*
 * Searches a text for a dotted IPv4 address with one regular expression.
 */
#include "core/utils/ipvalidator.h"

#include <re2/re2.h>

namespace Tavoro::Core::Runtime::Utils {

bool IPValidator::IsValidIPAddress(std::string_view str) {
  // Compiled on the first call, then reused by later ones.
  static const RE2 pattern(
      R"(\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.)"
      R"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\b)");
  return RE2::PartialMatch(str, pattern);
}

}  // namespace Tavoro::Core::Runtime::Utils
