#include "game/localization/mlanguage.h"

const char* ToString(MLanguage lang) {
  switch (lang) {
    case MLanguage::CN: return "CN";
    case MLanguage::EN: return "EN";
  }
  return "?";
}

std::optional<MLanguage> LanguageFromName(std::string_view name) {
  for (MLanguage lang : kAllLanguages)
    if (name == ToString(lang)) return lang;
  return std::nullopt;
}
