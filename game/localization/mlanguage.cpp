/*
 * Gives the code of a language, or "?" for values outside the enum.
 */
#include "game/localization/mlanguage.h"

const char* ToString(MLanguage lang) {
  switch (lang) {
    case MLanguage::CN: return "CN";
    case MLanguage::EN: return "EN";
  }
  return "?";
}
