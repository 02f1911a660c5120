#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace eng {

// A text label placed in the level itself: drawn by the cameras among the
// sprites (sorting layer and order as for any renderer), not on a canvas.
// Same text features as Text; sizes are in world units (a <size=n> tag
// is n hundredths of a unit). The label's
// position is its anchor point; `alignment` says which point of the text
// block sits there.
class WorldText : public Renderer {
  ENG_COMPONENT(WorldText)

 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }

  float fontSize = 0.5f;  // roughly the height of a line, world units
  float maxWidth = 0;     // wrap width in world units; 0 = no wrapping
  Color color = Color::white();
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  float lineSpacing = 1;

  // Size of the text block in world units.
  Vector2 preferredSize() const;

  void Draw(Painter& p, const Camera& camera) override;

 private:
  std::string text_;
};

}  // namespace eng
