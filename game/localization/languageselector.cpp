/*
 * Works out the language of a run and maintains the one selector component that holds it.
 * ChooseStartupLanguage ranks the sources, using ParseLanguageChoice for given values and
 * SystemLocaleLanguage as the last resort. ApplyStartupLanguage then stores a language in the
 * static default and in the selector that Instance finds or creates.
 */
#include "game/localization/languageselector.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"

namespace {
std::vector<MLanguage>& ListStorage() {
  static std::vector<MLanguage> list;
  return list;
}
// assign replaces the contents, so the rebuild in each constructor adds no duplicates.
void BuildList() { ListStorage().assign(kAllLanguages.begin(), kAllLanguages.end()); }
}  // namespace

LanguageSelector::LanguageSelector() { BuildList(); }
LanguageSelector::LanguageSelector(const LanguageSelector& o) : eng::Behaviour(o), language(o.language) { BuildList(); }

// The latest selector adopted becomes the current one; it is kept across scene loads only if it
// already has an object.
void LanguageSelector::Adopt(LanguageSelector* s) {
  instance = s;
  if (s && s->gameObject()) eng::DontDestroyOnLoad(s->gameObject());
}

void LanguageSelector::Awake() { Adopt(this); }

LanguageSelector* LanguageSelector::Instance() {
  if (LanguageSelector* s = instance.get()) return s;
  if (LanguageSelector* found = eng::FindObjectOfType<LanguageSelector>()) {
    instance = found;
    return found;
  }
  eng::GameObject* go = eng::GameObject::Create("LanguageSelector");
  auto* s = go->AddComponent<LanguageSelector>();
  // Awake may be deferred while objects are being staged; the caller needs it now.
  if (instance.get() != s) Adopt(s);
  return s;
}

const std::vector<MLanguage>& LanguageSelector::LanguageList() {
  if (ListStorage().empty()) BuildList();
  return ListStorage();
}

std::optional<MLanguage> ParseLanguageChoice(std::string_view value) {
  std::string v;
  for (char c : value) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The prefix must end the text or be followed by a non-letter: "en_gb" matches "en", while
  // "english" doesn't because a g follows.
  auto startsWithWord = [&](std::string_view w) {
    return v.size() >= w.size() && v.compare(0, w.size(), w) == 0 &&
           (v.size() == w.size() || !std::isalpha(static_cast<unsigned char>(v[w.size()])));
  };
  if (v == "cn" || startsWithWord("zh")) return MLanguage::CN;
  if (startsWithWord("en")) return MLanguage::EN;
  return std::nullopt;
}

// The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=zh_CN the
// result is English, as LANG is not consulted.
MLanguage SystemLocaleLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view s(v);
    return s.size() >= 2 && std::tolower(static_cast<unsigned char>(s[0])) == 'z' &&
                   std::tolower(static_cast<unsigned char>(s[1])) == 'h'
               ? MLanguage::CN
               : MLanguage::EN;
  }
  return MLanguage::EN;
}

MLanguage ChooseStartupLanguage(const std::optional<std::string>& cliLang, const std::optional<std::string>& settingsLang) {
  struct Source {
    const std::optional<std::string>& value;
    const char* name;
  };
  for (const Source& src : {Source{cliLang, "--lang"}, Source{settingsLang, "settings language"}}) {
    // Absent or empty values are passed over silently; only unreadable ones warn. With --lang "fr"
    // and settings "zh_TW", a warning is logged and CN is returned.
    if (!src.value || src.value->empty()) continue;
    if (std::optional<MLanguage> lang = ParseLanguageChoice(*src.value)) return *lang;
    eng::Debug::LogWarning(eng::Concat("Language: ", src.name, " '", *src.value, "' is not CN or EN; ignored"));
  }
  return SystemLocaleLanguage();
}

void ApplyStartupLanguage(MLanguage lang) {
  // Set before Instance() so that a selector created there already starts with lang; the next line
  // covers one that existed before.
  LanguageSelector::startupLanguage = lang;
  if (LanguageSelector* s = LanguageSelector::Instance()) s->language = lang;
}

ENG_REGISTER(Game, "", LanguageSelector, eng::Behaviour) {
  t.Field("language", &LanguageSelector::language);
}
