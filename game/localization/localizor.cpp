/*
 * Looks up texts by key and language in one table shared by the whole program. Each lookup ends in
 * Find, which loads the table if no load has succeeded yet, picks the entry and then the text of
 * the current language. The language is asked for on each lookup, so a language switch needs no
 * reload. The sentence and markup helpers are built on top of GetText.
 */
#include "game/localization/localizor.h"

#include "engine/core/debug.h"
#include "game/localization/languageselector.h"

namespace {
struct TableState {
  std::shared_ptr<MyLocFileIO> fileIO = std::make_shared<MyLocFileIO>(Localizor::path);
  MyDictionary table;
  bool inited = false;
  bool failureLogged = false;
};
// Built at the first call. That only creates the reader with its path; the resource itself is read
// later, in LoadTable.
TableState& S() {
  static TableState s;
  return s;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    // Continues behind the inserted text. Replacing "a" with "aa" would otherwise find its own
    // output again and never end.
    at += to.size();
  }
}

MLanguage CurrentLanguage() {
  LanguageSelector* sel = LanguageSelector::Instance();
  // Without a selector instance the language is CN.
  return sel ? sel->language : MLanguage::CN;
}
}  // namespace

void Localizor::LoadTable() {
  TableState& s = S();
  try {
    s.table = MyDictionary(s.fileIO);
    s.inited = true;
    s.failureLogged = false;
  } catch (const std::exception& e) {
    s.table = MyDictionary();
    if (!s.failureLogged)
      eng::Debug::LogError(std::string("Localizor: cannot read the text table, texts stay empty: ") + e.what());
    s.failureLogged = true;
  }
}

bool Localizor::inited() { return S().inited; }
const MyDictionary& Localizor::localizingDataDic() { return S().table; }
const std::shared_ptr<MyLocFileIO>& Localizor::fileIO() { return S().fileIO; }

void Localizor::Unload() {
  TableState& s = S();
  s.table = MyDictionary();
  s.inited = false;
  s.failureLogged = false;
}

const std::string* Localizor::Find(std::string_view id) {
  TableState& s = S();
  if (!s.inited) LoadTable();
  const MyDictionaryItem* item = s.table.Find(id);
  // The pointer leads into the table, so do not hold it across LoadTable or Unload, which replace
  // the table.
  return item ? item->Find(CurrentLanguage()) : nullptr;
}

std::optional<std::string> Localizor::GetText(std::string_view id, bool) {
  if (const std::string* t = Find(id)) return *t;
  return std::nullopt;
}

std::optional<std::string> Localizor::GetText(const char* id, bool flag) {
  if (!id) return std::nullopt;
  return GetText(std::string_view(id), flag);
}

std::optional<std::string> Localizor::GetText(const std::optional<std::string>& id, bool flag) {
  if (!id) return std::nullopt;
  return GetText(std::string_view(*id), flag);
}

std::optional<std::string> Localizor::GetLoc(std::string_view word, bool flag) { return GetText(word, flag); }
std::optional<std::string> Localizor::GetLoc(const char* word, bool flag) { return GetText(word, flag); }
std::optional<std::string> Localizor::GetLoc(const std::optional<std::string>& word, bool flag) { return GetText(word, flag); }

std::string Localizor::LocalizeFragment(std::string sentence, const std::vector<std::string>& words) {
  // Words are applied in list order to the same string, so a later word is also replaced inside a
  // text that an earlier word put in.
  for (const std::string& word : words) {
    if (word.empty()) continue;
    std::optional<std::string> text = GetText(word, true);
    if (sentence.find(word) != std::string::npos) ReplaceAll(sentence, word, text.value_or(""));
  }
  return sentence;
}

std::optional<std::string> Localizor::GetLocOnRichText(std::string_view word) {
  // The key "<b>Go</b>" is looked up as "[b]Go[/b]". On the way back every square bracket in the
  // text becomes an angle bracket, so a text cannot show a literal "[" through this call.
  std::string key(word);
  for (char& c : key) {
    if (c == '<') c = '[';
    else if (c == '>') c = ']';
  }
  std::optional<std::string> text = GetText(key, true);
  if (!text) return std::nullopt;
  for (char& c : *text) {
    if (c == '[') c = '<';
    else if (c == ']') c = '>';
  }
  return text;
}
