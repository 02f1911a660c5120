// Feeds arbitrary bytes to the text-table reader. Any outcome but a table or
// a LocalizationError is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/debug.h"
#include "game/localization/locfileio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  MyLocFileIO io("Localizing");
  try {
    auto table = io.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [key, item] : table) {
      if (key.empty()) __builtin_trap();  // empty keys are skipped, never stored
      for (const auto& [lang, text] : item) (void)text.size();
    }
  } catch (const LocalizationError&) {
  }
  if (io.document()) __builtin_trap();  // the document never outlives a read
  return 0;
}
