#pragma once
#include "engine/core/component.h"
#include "engine/core/treeversion.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace eng {

class Canvas;
class RectTransform;
class Painter;

// Something drawn on a canvas: an image or a text label. Graphics are drawn
// in hierarchy order (later siblings on top) and, when `raycastTarget` is
// set, catch the pointer inside their rectangle.
class Graphic : public Behaviour {
 public:
  Graphic() : Behaviour(Kind::Graphic) {}

  Color color = Color::white();
  TreeField<bool> raycastTarget = true;

  RectTransform* rectTransform() const;
  // The outermost canvas among this object and its parents, or null.
  Canvas* canvas() const;
  // This graphic's rectangle in canvas units.
  Rect canvasRect() const;

  // A multiplier on `color` set by widgets that show state (a pressed
  // button darkens its image); not part of the graphic's own colour.
  Color stateTint = Color::white();
  // True when `canvasPoint` (canvas units, origin bottom-left) hits this
  // graphic laid out at `rect`.
  virtual bool Raycast(Vector2 canvasPoint, const Rect& rect) const { return rect.Contains(canvasPoint); }
  bool Raycast(Vector2 canvasPoint) const { return rectTransform() && Raycast(canvasPoint, canvasRect()); }

  // Called by the canvas renderer with the painter's transform mapping canvas
  // units (origin bottom-left, y up) to pixels; `rect` is the graphic's
  // rectangle in canvas units and `alpha` the combined alpha of the groups
  // above it.
  virtual void DrawUI(Painter& painter, const Rect& rect, float alpha) = 0;
};

}  // namespace eng
