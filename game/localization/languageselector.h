#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/localization/mlanguage.h"

// Holds the language of the run. One lives on its own object that survives
// scene loads; the scenes set `language` when they are built (see
// ChooseStartupLanguage), nothing changes it while a scene runs.
class LanguageSelector : public eng::Behaviour {
  ENG_COMPONENT(LanguageSelector)
 public:
  LanguageSelector();
  LanguageSelector(const LanguageSelector& o);

  void Awake() override;

  // The current selector: the stored one while it lives, else any selector
  // in the loaded scenes, else a new object "LanguageSelector" with one.
  static LanguageSelector* Instance();
  // Every language in value order.
  static const std::vector<MLanguage>& LanguageList();

  // The run's start-up choice; a selector made later (after a tool has
  // reset the engine between levels) starts from it too.
  static inline MLanguage startupLanguage = MLanguage::CN;
  MLanguage language = startupLanguage;

 private:
  static void Adopt(LanguageSelector* s);
  static inline eng::Ref<LanguageSelector> instance;
};

// The language of a new run: the --lang value, else the settings value,
// else the system locale (LC_ALL, then LC_MESSAGES, then LANG: "zh..." is
// Chinese, anything else English). Values read "CN"/"EN" or a locale name
// ("zh_CN.UTF-8", "en"), in any case; an unreadable value is skipped with a
// warning.
MLanguage ChooseStartupLanguage(const std::optional<std::string>& cliLang, const std::optional<std::string>& settingsLang);
// "CN", "zh", "zh_TW.UTF-8" -> CN; "EN", "en_GB" -> EN; anything else none.
std::optional<MLanguage> ParseLanguageChoice(std::string_view value);
// The language the system locale asks for (English when none is set).
MLanguage SystemLocaleLanguage();
// Sets the run's selector to `lang` (creating it if needed); scene builders call this.
void ApplyStartupLanguage(MLanguage lang);
