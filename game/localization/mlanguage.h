#pragma once
#include <array>
#include <cstdint>
#include <string>

// The languages the game can show. The numbers are stored in scene data,
// so they never change.
enum class MLanguage : int32_t { CN = 0, EN = 1 };

// Every language in value order.
inline constexpr std::array<MLanguage, 2> kAllLanguages{MLanguage::CN, MLanguage::EN};

// "CN" / "EN": also the element names of the data file.
const char* ToString(MLanguage lang);

// One text for one language, as scene data carries it.
struct LanguageField {
  MLanguage language = MLanguage::CN;
  std::string explain;

  LanguageField() = default;
  LanguageField(MLanguage lang, std::string text) : language(lang), explain(std::move(text)) {}
};
