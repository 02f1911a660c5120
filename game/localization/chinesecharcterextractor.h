#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"

// Every distinct CJK ideograph (U+4E00 to U+9FFF) of `text`, in order of
// first appearance, concatenated. Used to build and check font character
// sets; other characters and broken UTF-8 are passed over.
std::string ExtractChineseCharacters(std::string_view text);

// `ricochet --extract-chars FILE`: prints the ideographs of FILE ("-" reads
// standard input) on one line. Returns the process exit code: 0, or 1 with a
// message on standard error when the file cannot be read.
int RunExtractChars(const std::string& path);

// Developer tool: ExtractorCharacter() fills `output` from `input`.
class ChineseCharcterExtractor : public eng::Behaviour {
  ENG_COMPONENT(ChineseCharcterExtractor)
 public:
  std::string input;
  std::string output;

  void ExtractorCharacter() { output = ExtractChineseCharacters(input); }
};
