/*
 * Runs translator components on real label objects and checks what the labels show after the
 * engine has stepped. A label takes its text either from the component's own fields or from the
 * shared table, where the English field serves as the key. With watching switched on, later writes
 * by game code are looked up as keys too, once per interval. The tests set the language first,
 * build the label, step the harness so the component starts, and then write, advance time or
 * destroy objects. The fragment and picture components are checked in the same way at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/worldtext.h"
#include "game/localization/componenttranslator.h"
#include "game/localization/languagetexture.h"
#include "game/localization/localizefragment.h"
#include "tests/game/localization/localization_fixture.h"

namespace {

using L = MLanguage;

class TranslatorTest : public LocalizationTest {
 protected:
  // The label component goes on before the translator, which works on the label of its own object.
  // The fields and flags are filled in after AddComponent, so callers must not step the harness
  // before this returns.
  template <typename Translator = TextTranslator>
  Translator* MakeLabel(const std::string& initial, std::vector<LanguageField> fields, bool fromFile, bool watch) {
    eng::GameObject* go = eng::GameObject::CreateUI("Label");
    go->AddComponent<eng::Text>()->SetText(initial);
    auto* t = go->AddComponent<Translator>();
    t->fields = std::move(fields);
    t->useLocalizationInFile = fromFile;
    t->keepingLocalizing = watch;
    return t;
  }
  static std::string TextOf(const ComponentTranslator* t) { return t->GetComponent<eng::Text>()->text(); }
};

TEST_F(TranslatorTest, StartUpPicksTheTextForTheLanguage) {
  struct Case {
    const char* name;
    L lang;
    std::vector<LanguageField> fields;
    bool fromFile;
    std::string expected;
  };
  // With fromFile set, the EN field is the key whatever the language: "Money" gives 金币 and the CN
  // field "ignored" is not used. A key that the table lacks empties the label, while a translator
  // without fields leaves it alone.
  const std::vector<Case> cases = {
      {"own text, CN", L::CN, {{L::EN, "Back"}, {L::CN, "返回"}}, false, "返回"},
      {"own text, EN", L::EN, {{L::EN, "Back"}, {L::CN, "返回"}}, false, "Back"},
      {"first field of the language wins", L::EN, {{L::EN, "one"}, {L::EN, "two"}, {L::CN, "三"}}, false, "one"},
      {"own texts keep backslash-n as written", L::CN, {{L::CN, "a\\nb"}, {L::EN, "x"}}, false, "a\\nb"},
      {"English text as key", L::CN, {{L::EN, "Money"}, {L::CN, "ignored"}}, true, "金币"},
      {"English key that is not in the table", L::EN, {{L::EN, "Not a key"}, {L::CN, "x"}}, true, ""},
      {"no fields leaves the label", L::CN, {}, true, "as authored"},
  };
  for (const auto& c : cases) {
    Use(c.lang);
    auto* t = MakeLabel("as authored", c.fields, c.fromFile, false);
    h.Step();
    EXPECT_EQ(TextOf(t), c.expected) << c.name;
    EXPECT_EQ(t->lastContent(), c.expected) << c.name;
    EXPECT_FALSE(t->textMonitor().IsRunning()) << c.name;
  }
}

TEST_F(TranslatorTest, AMissingFieldIsLoggedAndTheLabelKept) {
  Use(L::CN);
  auto* own = MakeLabel("kept", {{L::EN, "Back"}}, false, true);
  // Each label lacks the one field it needs: the first has no CN text to show, the second has no
  // EN text to use as a key, although the language is Chinese.
  auto* file = MakeLabel("kept too", {{L::CN, "返回"}}, true, true);
  h.Step();
  EXPECT_EQ(TextOf(own), "kept");
  EXPECT_EQ(TextOf(file), "kept too");
  EXPECT_TRUE(h.log.Contains("has no CN text"));
  EXPECT_TRUE(h.log.Contains("has no EN text"));
  // Watching was asked for, but a start-up that found no text does not begin it.
  EXPECT_FALSE(own->textMonitor().IsRunning());
}

// Game code writes into a watched label; the translation must be there
// within one interval of real time, even with the game paused.
TEST_F(TranslatorTest, TheWatchTranslatesWhatTheGameWrites) {
  struct Case {
    L lang;
    std::string written;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {L::CN, "GOOD!", "不错！"},
      {L::EN, "Money", "Coins"},
      {L::CN, "1234", ""},  // not a key: the label turns empty
      {L::CN, "OnlyEN", ""},
  };
  const float interval = 0.25f;
  for (const auto& c : cases) {
    Use(c.lang);
    // The label starts from a key that no row writes later, so each written text is a real change
    // for the watch to notice.
    auto* t = MakeLabel("", {{L::EN, "Level "}, {L::CN, "x"}}, true, true);
    t->localizationInterval = interval;
    h.Step();
    ASSERT_TRUE(t->textMonitor().IsRunning());

    // Time scale is global. It is put back to 1 below, before the next row starts.
    eng::Time::timeScale = 0;
    t->GetComponent<eng::Text>()->SetText(c.written);
    h.Advance(interval);
    EXPECT_EQ(TextOf(t), c.expected) << c.written;
    EXPECT_EQ(t->lastContent(), c.expected);
    eng::Time::timeScale = 1;

    // What it wrote itself is not translated again.
    h.Advance(interval * 3);
    // A translation is seldom a key itself. Were 不错！ looked up again, the table would have nothing
    // for it and the label would turn empty, so the watch must recognise its own output.
    EXPECT_EQ(TextOf(t), c.expected) << c.written;
    // The label goes before the next row switches the language, so no earlier watch is still
    // running.
    eng::DestroyImmediate(t->gameObject());
  }
}

TEST_F(TranslatorTest, TheWatchWaitsItsIntervalAndOutlivesAHiddenLabel) {
  Use(L::CN);
  auto* t = MakeLabel("", {{L::EN, "Money"}, {L::CN, "x"}}, true, true);
  // The interval is long enough to look on both sides of it: at 0.5 s the written text still
  // stands, and at 1.1 s in total it has been translated.
  t->localizationInterval = 1.0f;
  h.Step();
  auto* label = t->GetComponent<eng::Text>();

  label->SetText("GOOD!");
  h.Advance(0.5f);
  EXPECT_EQ(label->text(), "GOOD!");  // not yet checked
  h.Advance(0.6f);
  EXPECT_EQ(label->text(), "不错！");

  // Hiding the label stops its routines; showing it again resumes watching.
  t->gameObject()->SetActive(false);
  // This step runs while the label is hidden, so the watch has to recover from a frame in which it
  // was inactive.
  h.Step();
  t->gameObject()->SetActive(true);
  label->SetText("Money");
  h.Advance(1.1f);
  EXPECT_EQ(label->text(), "金币");

  // Only the translator is destroyed. The label stays usable, and 2 s is twice the old interval,
  // so a routine left behind would show.
  eng::Destroy(t);
  h.Step();
  label->SetText("GOOD!");
  h.Advance(2.0f);
  EXPECT_EQ(label->text(), "GOOD!");  // no translator, no watch
}

TEST_F(TranslatorTest, TheOtherLabelKindsAreTranslatedToo) {
  Use(L::CN);
  eng::GameObject* world = eng::GameObject::Create("World label");
  auto* worldText = world->AddComponent<eng::WorldText>();
  auto* rich = world->AddComponent<RichTextTranslator>();
  // A CN field is not needed here, since the table supplies the Chinese text for the English key.
  rich->fields = {{L::EN, "Money"}};
  rich->useLocalizationInFile = true;
  rich->keepingLocalizing = true;

  auto* ui = MakeLabel<RichUiTextTranslator>("", {{L::EN, "GOOD!"}}, true, false);
  h.Step();
  EXPECT_EQ(worldText->text(), "金币");
  EXPECT_EQ(TextOf(ui), "不错！");

  worldText->SetText("GOOD!");
  // No interval is set on this translator, so the wait relies on the default being shorter than
  // 0.6 s. The copy test below relies on it too.
  h.Advance(0.6f);
  EXPECT_EQ(worldText->text(), "不错！");
}

TEST_F(TranslatorTest, ACopyWatchesOnItsOwn) {
  Use(L::CN);
  auto* t = MakeLabel("", {{L::EN, "Money"}}, true, true);
  h.Step();
  // The copy is taken after the original has started, so it begins with a label that is already
  // translated. The original is then destroyed, which leaves the copy's own watch as the one that
  // can translate the next text.
  eng::GameObject* copy = eng::Instantiate(eng::Prefab(t->gameObject()));
  h.Step();
  eng::DestroyImmediate(t->gameObject());

  auto* label = copy->GetComponent<eng::Text>();
  EXPECT_EQ(label->text(), "金币");
  label->SetText("GOOD!");
  h.Advance(0.6f);
  EXPECT_EQ(label->text(), "不错！");
}

TEST_F(TranslatorTest, ResetGivesAFieldPerLanguageWithTheLabelAsEnglish) {
  auto* t = MakeLabel("Shop", {{L::CN, "old"}}, false, false);
  // Reset throws away the existing fields, "old" included, and takes the label's current text as
  // the English one.
  t->Reset();
  ASSERT_EQ(t->fields.size(), 2u);
  EXPECT_EQ(t->CNField()->explain, "undefined");
  EXPECT_EQ(t->ENField()->explain, "Shop");
}

TEST_F(TranslatorTest, FragmentComponentTranslatesItsSentenceOnce) {
  struct Case {
    const char* name;
    std::string labelText;
    std::string sentence;
    std::vector<std::string> keys;
    std::string expected;
  };
  // An empty sentence means that the label's own text is used. In the first row "Money x2!" has
  // both keys replaced and keeps its space and exclamation mark.
  const std::vector<Case> cases = {
      {"sentence from the label", "Money x2!", "", {"Money", "x2"}, "金币 两倍!"},
      {"own sentence wins", "ignored", "Money: Money", {"Money"}, "金币: 金币"},
      {"listed key absent", "Money", "", {"GOOD!"}, "Money"},
  };
  Use(L::CN);
  for (const auto& c : cases) {
    eng::GameObject* go = eng::GameObject::CreateUI("Fragment");
    auto* label = go->AddComponent<eng::Text>();
    label->SetText(c.labelText);
    auto* f = go->AddComponent<LocalizeFragment>();
    f->sentence = c.sentence;
    f->keys = c.keys;
    h.Step();
    EXPECT_EQ(label->text(), c.expected) << c.name;
  }
}

TEST_F(TranslatorTest, LanguageTextureShowsThePictureOfTheLanguage) {
  eng::Sprite cn = eng::Sprite::FromShapes("title_cn", {1, 1}, {});
  eng::Sprite en = eng::Sprite::FromShapes("title_en", {1, 1}, {});
  for (L lang : {L::CN, L::EN}) {
    Use(lang);
    eng::GameObject* go = eng::GameObject::CreateUI("Title");
    auto* img = go->AddComponent<eng::Image>();
    auto* tex = go->AddComponent<LanguageTexture>();
    // The EN picture is set first, so a component that simply took its first field would fail the
    // Chinese round.
    tex->SetField(L::EN, en);
    tex->SetField(L::CN, cn);
    h.Step();
    EXPECT_EQ(img->sprite, lang == L::CN ? cn : en);
  }
}

}  // namespace
