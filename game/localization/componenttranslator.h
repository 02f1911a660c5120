#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "game/localization/mlanguage.h"

// Localizes the text label on its object when first activated: from its own
// text per language, or, with useLocalizationInFile, by looking its English
// text up in the table. With keepingLocalizing it keeps watching the label
// and replaces whatever the game writes into it by that text's translation,
// checking every localizationInterval seconds of real time (a paused game
// still gets its texts). Only labels whose every text is a table key should
// be watched: any other text turns empty.
//
// This base has no label; TextTranslator, RichTextTranslator and
// RichUiTextTranslator bind it to one.
class ComponentTranslator : public eng::Behaviour {
  ENG_COMPONENT(ComponentTranslator)
 public:
  ComponentTranslator() = default;
  // A copy (Instantiate) starts its own watch when it starts.
  ComponentTranslator(const ComponentTranslator& o);

  std::vector<LanguageField> fields;
  bool useLocalizationInFile = false;
  bool keepingLocalizing = false;
  float localizationInterval = 0.5f;  // seconds; 0.1 to 5 make sense

  // The label's text; the base has none and ignores writes.
  virtual std::string Content() const { return {}; }
  virtual void SetContent(const std::string&) {}

  virtual void InitText();
  virtual eng::Routine MonitoringText();
  virtual void OnChangeText(const std::string& text);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // The first field of that language, or null.
  const LanguageField* ENField() const { return FirstField(MLanguage::EN); }
  const LanguageField* CNField() const { return FirstField(MLanguage::CN); }
  const LanguageField* FirstField(MLanguage lang) const;

  // What a translator gets when it is first put on a label: a field per
  // language reading "undefined", and the label's own text as English.
  void Reset();

  const eng::Coroutine& textMonitor() const { return textMonitor_; }
  const std::string& lastContent() const { return lastContent_; }

 private:
  void SetField(MLanguage lang, std::string value);
  void StartWatch();

  eng::Coroutine textMonitor_;
  std::string lastContent_;
  bool initDone_ = false;
};

namespace eng {
class Text;
class WorldText;
}  // namespace eng

// For a plain UI text label.
class TextTranslator : public ComponentTranslator {
  ENG_COMPONENT(TextTranslator)
 public:
  std::string Content() const override;
  void SetContent(const std::string& text) override;

 private:
  eng::Text* Label() const;
  mutable eng::Ref<eng::Text> label;
};

// For a rich-text label placed in the level (not on a canvas).
class RichTextTranslator : public ComponentTranslator {
  ENG_COMPONENT(RichTextTranslator)
 public:
  std::string Content() const override;
  void SetContent(const std::string& text) override;

 private:
  eng::WorldText* Label() const;
  mutable eng::Ref<eng::WorldText> label;
};

// For a rich-text label on a canvas: UI labels take rich text as they are,
// so it binds the same way as TextTranslator.
class RichUiTextTranslator : public TextTranslator {
  ENG_COMPONENT(RichUiTextTranslator)
};
