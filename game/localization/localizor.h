#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/mydictionary.h"

// The one place visible texts are translated. Callers pass a key (by
// convention the English wording) and get the text of the current language,
// or none when the table has no such text; there is no fallback to another
// language or to the key.
//
// The table is read from the "Localizing" text resource on the first lookup
// and kept for the rest of the run. If it cannot be read, one error line says
// why, lookups give none, and the next lookup tries the file again (the
// failure is not logged a second time until a load has succeeded).
class Localizor {
 public:
  static inline const std::string path = "Localizing";

  // The flag is kept for callers that pass it; it changes nothing.
  static std::optional<std::string> GetLoc(std::string_view word, bool flag = true);
  static std::optional<std::string> GetLoc(const std::string& word, bool flag = true) { return GetLoc(std::string_view(word), flag); }
  static std::optional<std::string> GetLoc(const char* word, bool flag = true);
  static std::optional<std::string> GetLoc(const std::optional<std::string>& word, bool flag = true);

  static std::optional<std::string> GetText(std::string_view id, bool flag = true);
  static std::optional<std::string> GetText(const std::string& id, bool flag = true) { return GetText(std::string_view(id), flag); }
  static std::optional<std::string> GetText(const char* id, bool flag = true);
  static std::optional<std::string> GetText(const std::optional<std::string>& id, bool flag = true);

  // The text itself, without copying; null for none. Hot paths use this.
  static const std::string* Find(std::string_view id);

  // Every listed word found in `sentence` is replaced, at every place, by its
  // text (a word without a text is removed). Empty words are skipped.
  static std::string LocalizeFragment(std::string sentence, const std::vector<std::string>& words);

  // For keys that hold markup: "<" and ">" are written "[" and "]" in the
  // table's keys and texts.
  static std::optional<std::string> GetLocOnRichText(std::string_view word);

  static void LoadTable();
  static bool inited();
  static const MyDictionary& localizingDataDic();
  static const std::shared_ptr<MyLocFileIO>& fileIO();

  // Forgets the table so the next lookup reads the file again (tests, and
  // after the data folder changed).
  static void Unload();
};
