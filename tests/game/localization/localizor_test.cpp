#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "tests/game/localization/localization_fixture.h"

namespace {

using L = MLanguage;
using Opt = std::optional<std::string>;

TEST_F(LocalizationTest, LookupGivesTheCurrentLanguageOrNone) {
  struct Case {
    L lang;
    Opt key;
    Opt expected;
  };
  const std::vector<Case> cases = {
      {L::CN, "GOOD!", "不错！"},        {L::EN, "GOOD!", "GOOD!"},
      {L::CN, "Level ", "关卡 "},        {L::EN, "Money", "Coins"},
      {L::CN, "OnlyEN", std::nullopt},  // no fallback to English
      {L::EN, "OnlyEN", "English only"},
      {L::CN, "Missing", std::nullopt},  // and none to the key
      {L::EN, std::nullopt, std::nullopt}, {L::EN, "", std::nullopt},
  };
  for (const auto& c : cases) {
    Use(c.lang);
    EXPECT_EQ(Localizor::GetLoc(c.key, true), c.expected) << (c.key ? *c.key : "(none)") << " in " << ToString(c.lang);
    EXPECT_EQ(Localizor::GetText(c.key, false), c.expected);  // the flag changes nothing
  }
  EXPECT_EQ(Localizor::GetLoc(static_cast<const char*>(nullptr)), std::nullopt);
}

TEST_F(LocalizationTest, TheTableIsReadOnceAndKept) {
  EXPECT_FALSE(Localizor::inited());
  EXPECT_EQ(Localizor::GetLoc("GOOD!"), "不错！");
  EXPECT_TRUE(Localizor::inited());
  // Changing the resource afterwards does not change the loaded table.
  eng::Resources::RegisterText("Localizing", "<Localizing/>");
  EXPECT_EQ(Localizor::GetLoc("GOOD!"), "不错！");
  EXPECT_EQ(Localizor::localizingDataDic().size(), 6u);
}

TEST_F(LocalizationTest, AMissingOrBrokenFileLogsOnceAndLeavesTextsEmpty) {
  const std::vector<std::pair<const char*, const char*>> broken = {
      {"missing", nullptr},
      {"malformed", "<Localizing><Data><UniqueID>GOOD!</Uni"},
      {"repeated key without a language",
       "<Localizing><Data><UniqueID>GOOD!</UniqueID><CN>a</CN><EN>b</EN></Data>"
       "<Data><UniqueID>GOOD!</UniqueID><EN>c</EN></Data></Localizing>"},
  };
  for (const auto& [name, text] : broken) {
    eng::Resources::ClearRegistered();
    eng::Resources::SetDataRoot("/nonexistent-ricochet-data");
    if (text) eng::Resources::RegisterText("Localizing", text);
    Localizor::Unload();
    h.log.Clear();

    for (int i = 0; i < 3; ++i) EXPECT_EQ(Localizor::GetLoc("GOOD!"), std::nullopt) << name;
    EXPECT_EQ(h.log.lines().size(), 1u) << name;
    EXPECT_TRUE(h.log.Contains("Localizor: cannot read the text table")) << name;
    EXPECT_EQ(h.log.lines().at(0).type, eng::LogType::Error) << name;
    EXPECT_FALSE(Localizor::inited()) << name;

    // Mending the file lets the next lookup load it.
    eng::Resources::RegisterText("Localizing", kTable);
    EXPECT_EQ(Localizor::GetLoc("GOOD!"), "不错！") << name;
    EXPECT_TRUE(Localizor::inited()) << name;
  }
  eng::Resources::SetDataRoot("");
}

TEST_F(LocalizationTest, FragmentReplacesEveryListedKeyItContains) {
  struct Case {
    L lang;
    std::string sentence;
    std::vector<std::string> keys;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {L::CN, "Money Money!", {"Money"}, "金币 金币!"},
      {L::EN, "Money x2 for Money", {"Money", "x2"}, "Coins double for Coins"},
      {L::CN, "Money", {"GOOD!", "Money"}, "金币"},           // a key that is absent changes nothing
      {L::CN, "Missing here", {"Missing"}, " here"},           // a key without text is removed
      {L::CN, "OnlyEN.", {"OnlyEN"}, "."},                     // so is a key without this language
      {L::EN, "Money", {"", "Money"}, "Coins"},                // empty keys are skipped
      {L::CN, "x2x2", {"x2"}, "两倍两倍"},
  };
  for (const auto& c : cases) {
    Use(c.lang);
    EXPECT_EQ(Localizor::LocalizeFragment(c.sentence, c.keys), c.expected) << c.sentence;
  }
}

TEST_F(LocalizationTest, RichTextKeysUseSquareBracketsInTheTable) {
  Use(L::CN);
  EXPECT_EQ(Localizor::GetLocOnRichText("<b>Big</b>"), "<b>大</b>");
  EXPECT_EQ(Localizor::GetLocOnRichText("<i>Big</i>"), std::nullopt);
}

TEST_F(LocalizationTest, SelectorIsFoundOrCreatedAndSurvivesSceneLoads) {
  // No selector anywhere: the first lookup makes one, Chinese by default.
  EXPECT_EQ(eng::FindObjectOfType<LanguageSelector>(), nullptr);
  EXPECT_EQ(Localizor::GetLoc("GOOD!"), "不错！");
  LanguageSelector* made = LanguageSelector::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "LanguageSelector");
  EXPECT_EQ(made->language, L::CN);
  EXPECT_EQ(made->gameObject()->scene(), eng::SceneManager::persistentScene());
  EXPECT_EQ(eng::FindObjectsOfType<LanguageSelector>().size(), 1u);

  // A scene's own selector takes over once the made one is gone.
  eng::DestroyImmediate(made->gameObject());
  auto* own = eng::GameObject::Create("Scene selector")->AddComponent<LanguageSelector>();
  own->language = L::EN;
  EXPECT_EQ(LanguageSelector::Instance(), own);
  EXPECT_EQ(Localizor::GetLoc("Money"), "Coins");
  EXPECT_EQ(own->gameObject()->scene(), eng::SceneManager::persistentScene());

  // With the newest selector gone, the search finds the one still alive.
  auto* later = eng::GameObject::Create("Later selector")->AddComponent<LanguageSelector>();
  EXPECT_EQ(LanguageSelector::Instance(), later);
  eng::DestroyImmediate(later->gameObject());
  EXPECT_EQ(LanguageSelector::Instance(), own);

  // A scene load leaves the selector and its language alone.
  eng::SceneManager::RegisterScene(7, "Other", [] {});
  eng::SceneManager::LoadSceneNow(7);
  EXPECT_EQ(LanguageSelector::Instance(), own);
  EXPECT_EQ(Localizor::GetLoc("Money"), "Coins");

  EXPECT_EQ(LanguageSelector::LanguageList(), (std::vector<L>{L::CN, L::EN}));
}

}  // namespace
