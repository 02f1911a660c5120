// `--extract-chars` text from arbitrary bytes: what comes out is each
// ideograph of the text once, in order of first appearance, and nothing
// else.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "game/localization/chinesecharcterextractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string chars = ExtractChineseCharacters(text);
  // U+4E00 to U+9FFF are three bytes each in UTF-8: E4 B8 80 to E9 BF BF.
  if (chars.size() % 3 != 0) __builtin_trap();
  std::set<std::string_view> seen;
  size_t from = 0;
  for (size_t i = 0; i < chars.size(); i += 3) {
    std::string_view ch(chars.data() + i, 3);
    auto lead = static_cast<unsigned char>(ch[0]);
    if (lead < 0xE4 || lead > 0xE9 || (lead == 0xE4 && static_cast<unsigned char>(ch[1]) < 0xB8)) __builtin_trap();
    if (!seen.insert(ch).second) __builtin_trap();  // each once
    size_t at = text.find(ch, from);
    if (at == std::string_view::npos) __builtin_trap();  // in order of first appearance
    from = at + 3;
  }
  return 0;
}
