/*
 * Draws a sprite or a plain rectangle into the laid-out box, cut down by the fill settings. DrawUI
 * settles tint and box first, then sets opacity and clip on the painter, draws, and undoes them in
 * reverse. Horizontal and vertical fills clip the full picture, so it is cut off rather than
 * squeezed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/painter.h"

namespace eng {

Rect Image::FilledRect(const Rect& r) const {
  if (type != Type::Filled || fillMethod == FillMethod::Radial360) return r;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  // At width 200 and fill 0.25 the strip is 50 wide; origin 1 moves it right by 150 to end at the
  // far edge.
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * f;
    return fillOrigin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
  }
  float h = r.height * f;
  return fillOrigin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h};
}

namespace {

// Clip rectangle in painter pixels for a canvas rectangle.
Rect PixelRect(const Painter& p, const Rect& r) {
  Vector2 a = p.transform().Apply({r.x, r.y});
  Vector2 b = p.transform().Apply({r.x + r.width, r.y + r.height});
  // The transform may flip an axis, as from y up to y down, so the corners are sorted to keep
  // width and height from going negative.
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect FitAspect(const Rect& r, Vector2 size) {
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  // The smaller ratio makes both sides fit: a 100x50 sprite in a 200x200 box scales by 2 to
  // 200x100, with 50 left free above and below.
  float s = std::min(r.width / size.x, r.height / size.y);
  Vector2 fit{size.x * s, size.y * s};
  return {r.x + (r.width - fit.x) / 2, r.y + (r.height - fit.y) / 2, fit.x, fit.y};
}

}  // namespace

void Image::DrawUI(Painter& p, const Rect& rect, float alpha) {
  Color tint = color * stateTint;
  if (tint.a * alpha <= 0) return;
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type == Type::Filled && f <= 0) return;
  Rect box = preserveAspect && sprite ? FitAspect(rect, sprite.size()) : rect;

  // The painter is shared with whatever is drawn next, so nothing may return between here and the
  // restore at the end.
  float before = p.opacity();
  p.SetOpacity(before * alpha);
  bool radial = type == Type::Filled && fillMethod == FillMethod::Radial360 && f < 1;
  bool clipped = type == Type::Filled && !radial && f < 1;
  if (clipped) p.PushClip(PixelRect(p, FilledRect(box)));

  if (radial && !sprite) {
    // A pie wedge from the top, clockwise unless told otherwise.
    Vector2 c = box.center();
    Vector2 radii{box.width / 2, box.height / 2};
    std::vector<Vector2> pts{c};
    // Segments grow with the angle, with at least 8: a quarter fill uses 16, each 5.625 degrees.
    int steps = std::max(8, static_cast<int>(64 * f));
    for (int i = 0; i <= steps; ++i) {
      // With y up, 90 degrees is the top, and a falling angle runs clockwise: a quarter fill ends
      // at 0 degrees, on the right.
      float a = 90.0f + (fillClockwise ? -1.0f : 1.0f) * 360.0f * f * static_cast<float>(i) / static_cast<float>(steps);
      float rad = a * Mathf::Deg2Rad;
      pts.push_back({c.x + radii.x * std::cos(rad), c.y + radii.y * std::sin(rad)});
    }
    p.FillPolygon(pts, tint);
  } else if (!sprite) {
    p.FillRect(box, tint);
  } else {
    if (radial) p.PushClip(PixelRect(p, {box.x, box.y, box.width, box.height * f}));
    Vector2 piv = sprite.pivot();
    // Moves the origin to the pivot's place in the box, as the meshes are drawn around it.
    p.PushTransform(Affine2::Translate({box.x + box.width * piv.x, box.y + box.height * piv.y}));
    for (const Mesh& m : sprite.MeshesFor({box.width, box.height})) p.DrawMesh(m, tint);
    p.PopTransform();
    if (radial) p.PopClip();
  }

  if (clipped) p.PopClip();
  p.SetOpacity(before);
}

ENG_REGISTER(Engine, "eng", Image, eng::Graphic) { t.Field("fillAmount", &Image::fillAmount); }

}  // namespace eng
