// Feeds arbitrary bytes to the lenient JSON reader as an object and as an
// array, and writes back whatever it read. The input is copied into a buffer
// of exactly its size so AddressSanitizer sees any read past the end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/debug.h"
#include "game/localization/jsonconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  std::unique_ptr<char[]> buf(new char[size ? size : 1]);
  if (size) std::memcpy(buf.get(), data, size);
  std::string_view text(buf.get(), size);

  if (auto o = JSONConvert::DeserializeObject(text)) {
    std::string out = JSONConvert::SerializeObject(*o);
    if (out.empty() || out.front() != '{' || out.back() != '}') __builtin_trap();
  }
  if (auto a = JSONConvert::DeserializeArray(text)) {
    std::string out = JSONConvert::SerializeArray(*a);
    if (out.empty() || out.front() != '[' || out.back() != ']') __builtin_trap();
  }
  return 0;
}
