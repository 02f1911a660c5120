/*
 * Checks how the start-up language is picked from a command-line value, a settings value and the
 * process's locale variables, and how one text is parsed into a language. The choosing tests first
 * put the three variables into a known state through a guard object, so the machine's own locale
 * cannot sway a result. The parsing test needs no guard, because it passes its text directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "game/localization/languageselector.h"

namespace {

using L = MLanguage;
using Opt = std::optional<std::string>;

// Sets the three locale variables for one case and puts them back after.
class LocaleEnv {
 public:
  // The old values are copied into strings before the first setenv, which may invalidate the
  // pointers getenv returned. A null argument unsets its variable, while "" leaves it set but
  // empty.
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* n : kNames) {
      const char* v = std::getenv(n);
      saved_.push_back(v ? Opt(v) : std::nullopt);
    }
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~LocaleEnv() {
    // A variable that was unset is unset again rather than left as an empty string.
    for (std::size_t i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(const char* name, const char* v) {
    if (v) setenv(name, v, 1);
    else unsetenv(name);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<Opt> saved_;
};

TEST(LanguageChoice, CommandLineThenSettingsThenSystemLocale) {
  struct Case {
    const char* name;
    Opt cli, settings;
    const char *lcAll, *lcMessages, *lang;
    L expected;
  };
  // The "klingon" row shows the order: the unreadable option is passed over, then "EN" from the
  // settings wins although LC_ALL says zh_CN.
  const std::vector<Case> cases = {
      {"--lang wins", "EN", "CN", "zh_CN.UTF-8", nullptr, nullptr, L::EN},
      {"--lang as a locale name", "zh_TW", "EN", nullptr, nullptr, nullptr, L::CN},
      {"settings next", std::nullopt, "cn", "en_US.UTF-8", nullptr, nullptr, L::CN},
      {"empty values are skipped", "", "", nullptr, nullptr, "zh_CN.UTF-8", L::CN},
      {"unreadable --lang falls through", "klingon", "EN", "zh_CN", nullptr, nullptr, L::EN},
      {"LC_ALL before the others", std::nullopt, std::nullopt, "zh_CN.UTF-8", "en_GB", "en_GB", L::CN},
      {"LC_MESSAGES before LANG", std::nullopt, std::nullopt, "", "en_GB.UTF-8", "zh_CN.UTF-8", L::EN},
      {"LANG last", std::nullopt, std::nullopt, nullptr, nullptr, "zh_HK.UTF-8", L::CN},
      {"any other locale is English", std::nullopt, std::nullopt, nullptr, nullptr, "fr_FR.UTF-8", L::EN},
      {"the C locale is English", std::nullopt, std::nullopt, "C", nullptr, "zh_CN", L::EN},
      {"nothing set is English", std::nullopt, std::nullopt, nullptr, nullptr, nullptr, L::EN},
  };
  for (const auto& c : cases) {
    LocaleEnv env(c.lcAll, c.lcMessages, c.lang);
    eng::LogCapture log;
    EXPECT_EQ(ChooseStartupLanguage(c.cli, c.settings), c.expected) << c.name;
  }
}

TEST(LanguageChoice, AnUnreadableValueIsNamedInAWarning) {
  LocaleEnv env(nullptr, nullptr, nullptr);
  eng::LogCapture log;
  // The valid settings value ends the search, so the option accounts for the single log line.
  ChooseStartupLanguage(Opt("fr"), Opt("EN"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, eng::LogType::Warning);
  EXPECT_TRUE(log.Contains("--lang 'fr'"));
}

TEST(LanguageChoice, ValuesAreReadInAnyCase) {
  const std::vector<std::pair<const char*, std::optional<L>>> cases = {
      {"CN", L::CN}, {"cn", L::CN}, {"ZH", L::CN}, {"zh-Hans", L::CN}, {"zh_CN.UTF-8", L::CN},
      {"EN", L::EN}, {"en", L::EN}, {"en_US.UTF-8", L::EN}, {"english", std::nullopt},
      {"zhx", std::nullopt}, {"", std::nullopt}, {"C", std::nullopt},
  };
  // "C" parses to nothing here; the English result for the C locale above is the chooser's
  // fallback.
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseLanguageChoice(text), expected) << text;
}

}  // namespace
