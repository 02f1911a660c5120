#pragma once
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

// A picture on a canvas: a sprite (or a plain rectangle of `color` without
// one) stretched to the object's rectangle. Filled images show only part of
// it, for bars and timers: `fillAmount` 0..1 from `fillOrigin`.
class Image : public Graphic {
  ENG_COMPONENT(Image)

 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Origin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;      // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
  float fillAmount = 1;    // clamped to 0..1 when drawn
  bool fillClockwise = true;
  bool preserveAspect = false;

  // The part of `rect` shown by a Horizontal or Vertical fill (the whole rect
  // for Simple; Radial fills are drawn as wedges inside the whole rect).
  Rect FilledRect(const Rect& rect) const;

  void DrawUI(Painter& painter, const Rect& rect, float alpha) override;
};

}  // namespace eng
