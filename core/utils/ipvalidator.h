#pragma once
#include <string_view>

namespace Tavoro::Core::Runtime::Utils {

class IPValidator {
 public:
  // True when a dotted IPv4 address (each part 0-255) appears anywhere in
  // the text, between word boundaries.
  static bool IsValidIPAddress(std::string_view str);
};

}  // namespace Tavoro::Core::Runtime::Utils
