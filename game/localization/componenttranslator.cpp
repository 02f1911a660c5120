/*
 * Gives a label its localized text once at start and, when asked to, keeps translating what is
 * later written into it. InitText() picks the source, writes through the virtual SetContent() and
 * records the result in lastContent_. MonitoringText() then compares the label with that record
 * and hands differences to OnChangeText(). The subclasses at the end only supply the label that
 * Content() and SetContent() work on.
 */
#include "game/localization/componenttranslator.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "engine/ui/worldtext.h"
#include "game/localization/languageselector.h"
#include "game/localization/locfileio.h"
#include "game/localization/localizor.h"

// Copies the settings only. The running watch, the last seen text and the init flag stay at their
// defaults, so the copy's OnEnable() starts no watch before its own InitText().
ComponentTranslator::ComponentTranslator(const ComponentTranslator& o)
    : eng::Behaviour(o),
      fields(o.fields),
      useLocalizationInFile(o.useLocalizationInFile),
      keepingLocalizing(o.keepingLocalizing),
      localizationInterval(o.localizationInterval) {}

const LanguageField* ComponentTranslator::FirstField(MLanguage lang) const {
  for (const LanguageField& f : fields)
    if (f.language == lang) return &f;
  return nullptr;
}

void ComponentTranslator::SetField(MLanguage lang, std::string value) {
  for (LanguageField& f : fields)
    if (f.language == lang) {
      f.explain = std::move(value);
      return;
    }
  fields.emplace_back(lang, std::move(value));
}

void ComponentTranslator::Reset() {
  fields.clear();
  // Every listed language gets a placeholder first; SetField() then replaces the English one, or
  // appends it if the list has none.
  for (MLanguage lang : LanguageSelector::LanguageList()) fields.emplace_back(lang, "undefined");
  SetField(MLanguage::EN, Content());
}

void ComponentTranslator::Start() { InitText(); }

void ComponentTranslator::InitText() {
  initDone_ = true;
  if (!fields.empty()) {
    std::string text;
    if (LanguageSelector* sel = LanguageSelector::Instance()) {
      // With the table in use, the English text is the lookup key whatever language is selected;
      // otherwise the selected language's own field is shown.
      const LanguageField* f = useLocalizationInFile ? ENField() : FirstField(sel->language);
      if (!f) {
        MLanguage missing = useLocalizationInFile ? MLanguage::EN : sel->language;
        eng::Debug::LogError(eng::Concat("ComponentTranslator: '", name(), "' has no ", ToString(missing),
                                         " text; the label keeps its text"),
                             this);
        return;
      }
      text = useLocalizationInFile ? Localizor::GetLoc(f->explain, true).value_or("") : f->explain;
    } else {
      // Without a selector the Chinese field is the fallback, and its newline sequences are
      // converted before display.
      const LanguageField* cn = CNField();
      if (!cn) {
        eng::Debug::LogError(eng::Concat("ComponentTranslator: '", name(), "' has no CN text; the label keeps its text"), this);
        return;
      }
      text = ConvertNewlineSequences(cn->explain);
    }
    SetContent(text);
  }
  // Read back from the label after the write, so the watch does not take this text for a change
  // made by the game.
  lastContent_ = Content();
  if (keepingLocalizing) StartWatch();
}

void ComponentTranslator::StartWatch() {
  // Both InitText() and OnEnable() come here; the check keeps a second watch from running beside
  // the first.
  if (textMonitor_.IsRunning()) return;
  textMonitor_ = StartCoroutine(MonitoringText());
}

// Deactivating the object stops its routines; the watch is meant to last as
// long as the translator, so it starts again when the label comes back.
void ComponentTranslator::OnEnable() {
  if (initDone_ && keepingLocalizing) StartWatch();
}

eng::Routine ComponentTranslator::MonitoringText() {
  for (;;) {
    co_await eng::WaitForSecondsRealtime{localizationInterval};
    std::string current = Content();
    if (current != lastContent_) {
      OnChangeText(current);
      // Stores the translation, not the text that triggered it. If the game writes "Play", the
      // label gets its translation, and the next check finds no difference instead of looking the
      // translation up as a key.
      lastContent_ = Content();
    }
  }
}

void ComponentTranslator::OnChangeText(const std::string& text) { SetContent(Localizor::GetLoc(text, true).value_or("")); }

void ComponentTranslator::OnDestroy() {
  if (textMonitor_) StopCoroutine(textMonitor_);
  textMonitor_ = eng::Coroutine();
}

// ---- label bindings ---------------------------------------------------------

eng::Text* TextTranslator::Label() const {
  // Looked up on first use and then kept; while no label is found, each call searches again, reads
  // give an empty string and writes are dropped.
  if (!label) label = GetComponent<eng::Text>();
  return label.get();
}
std::string TextTranslator::Content() const {
  eng::Text* l = Label();
  return l ? l->text() : std::string();
}
void TextTranslator::SetContent(const std::string& text) {
  if (eng::Text* l = Label()) l->SetText(text);
}

eng::WorldText* RichTextTranslator::Label() const {
  if (!label) label = GetComponent<eng::WorldText>();
  return label.get();
}
std::string RichTextTranslator::Content() const {
  eng::WorldText* l = Label();
  return l ? l->text() : std::string();
}
void RichTextTranslator::SetContent(const std::string& text) {
  if (eng::WorldText* l = Label()) l->SetText(text);
}

ENG_REGISTER(Game, "", ComponentTranslator, eng::Behaviour) {
  t.Field("useLocalizationInFile", &ComponentTranslator::useLocalizationInFile)
      .Field("keepingLocalizing", &ComponentTranslator::keepingLocalizing)
      .Field("localizationInterval", &ComponentTranslator::localizationInterval)
      .Method("InitText", &ComponentTranslator::InitText)
      .Method("Reset", &ComponentTranslator::Reset);
}
ENG_REGISTER(Game, "", TextTranslator, ComponentTranslator) {}
ENG_REGISTER(Game, "", RichTextTranslator, ComponentTranslator) {}
ENG_REGISTER(Game, "", RichUiTextTranslator, TextTranslator) {}
