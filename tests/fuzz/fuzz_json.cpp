// The shared JSON reader behind every file and web answer: what it accepts
// can be copied, compared and written back; what it refuses says where.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/jsontext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto j = eng::ParseJson(text, &error);
  if (!j) {
    if (error.find("line ") == std::string::npos && error.find("out of range") == std::string::npos) __builtin_trap();
    return 0;
  }
  nlohmann::json copy = *j;
  if (copy != *j) __builtin_trap();
  std::string out = copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!eng::ParseJson(out)) __builtin_trap();  // what was read can be read again once written
  return 0;
}
