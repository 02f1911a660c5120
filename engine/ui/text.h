#pragma once
#include <string>

#include "engine/math/vector2.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A UTF-8 text label on a canvas. Chinese and Latin share one font (found
// through fontconfig). Lines wrap at spaces and between Han characters.
// With rich text on, <color=#rrggbb[aa]>, <color=name>, <b>, <i> and
// <size=n> tags style parts of the text; an unknown or unclosed tag is shown
// as written.
class Text : public Graphic {
  ENG_COMPONENT(Text)

 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }

  int fontSize = 40;  // canvas units (a 1080-unit-high canvas)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1;

  // Size of the laid-out text (wrapped to the label's width when wrapping).
  Vector2 preferredSize() const;

  void DrawUI(Painter& painter, const Rect& rect, float alpha) override;

 private:
  std::string text_;
};

}  // namespace eng
