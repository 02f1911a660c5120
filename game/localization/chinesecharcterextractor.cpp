/*
 * Collects the distinct ideographs of a text, for the command line through RunExtractChars() and
 * for the component through its own method. Both share ExtractChineseCharacters(), which keeps no
 * state between calls apart from the compiled pattern.
 */
#include "game/localization/chinesecharcterextractor.h"

#include <re2/re2.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "engine/reflection/typeregistry.h"

std::string ExtractChineseCharacters(std::string_view text) {
  static const RE2 ideograph("([一-鿿])");  // RE2 reads the pattern and the text as UTF-8
  std::unordered_set<std::string> seen;
  std::string out;
  re2::StringPiece rest(text.data(), text.size());
  std::string ch;
  // Each match moves `rest` past the character found, so the loop ends when no ideograph is left.
  // The set drops repeats while `out` keeps the order: "中文中" gives "中文".
  while (RE2::FindAndConsume(&rest, ideograph, &ch))
    if (seen.insert(ch).second) out += ch;
  return out;
}

int RunExtractChars(const std::string& path) {
  std::string text;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    // Binary mode keeps the UTF-8 bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ricochet: --extract-chars: cannot read '%s'\n", path.c_str());
      return 1;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    text = buf.str();
  }
  std::string chars = ExtractChineseCharacters(text);
  std::fwrite(chars.data(), 1, chars.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}

ENG_REGISTER(Game, "", ChineseCharcterExtractor, eng::Behaviour) {
  t.Field("input", &ChineseCharcterExtractor::input)
      .Field("output", &ChineseCharcterExtractor::output)
      .Method("ExtractorCharacter", &ChineseCharcterExtractor::ExtractorCharacter);
}
