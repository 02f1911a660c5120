/*
 * Draws a label by turning its public fields into a text request in screen pixels, fetching the
 * rasterised image for it and placing that image as one textured quad. Layout runs in pixels and
 * placement in canvas units; the painter's current scale converts between them. Measuring builds
 * its request through the same helper as drawing, but at scale 1.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/textrender.h"

namespace eng {

// Labels seldom should swallow taps meant for the game or for the button
// under them, so a text is not a raycast target unless asked.
Text::Text() { raycastTarget = false; }

namespace {

// Canvas units become pixels here: font size 40 at 1.5 pixels per unit asks for 60. A limit of 0
// means "no limit", so the floor of 1 keeps a zero-sized rect from switching wrapping or
// truncation off.
ui_detail::TextRequest RequestFor(const Text& t, const Rect& rect, float ppu) {
  ui_detail::TextRequest r;
  r.text = t.text();
  r.rich = t.supportRichText;
  r.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * ppu)));
  r.pixelsPerUnit = ppu;
  r.style = t.fontStyle;
  r.wrapWidth = t.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.0f, rect.width * ppu) : 0;
  r.maxHeight = t.verticalOverflow == VerticalWrapMode::Truncate ? std::max(1.0f, rect.height * ppu) : 0;
  r.alignment = t.alignment;
  r.lineSpacing = t.lineSpacing;
  r.color = t.color;
  return r;
}

// Where the laid-out block goes inside `rect` (canvas units, y up): its
// top-left corner.
Vector2 BlockTopLeft(TextAnchor a, const Rect& rect, Vector2 size) {
  // Relies on TextAnchor's order, three columns per row: MiddleRight is 5, so column 2, row 1.
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - size.x) / 2 : rect.x + rect.width - size.x;
  float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + (rect.height + size.y) / 2 : rect.y + size.y;
  return {x, top};
}

}  // namespace

Vector2 Text::preferredSize() const {
  // Without a rect transform the huge rect leaves practically nothing to wrap.
  Rect rect = rectTransform() ? canvasRect() : Rect{0, 0, 1e6f, 1e6f};
  auto r = RequestFor(*this, rect, 1);
  // Truncation must not shrink the size a label asks for.
  r.maxHeight = 0;
  return ui_detail::MeasureText(r);
}

void Text::DrawUI(Painter& p, const Rect& rect, float alpha) {
  if (text_.empty() || color.a * alpha <= 0) return;
  const Affine2& t = p.transform();
  // The determinant is an area scale, so its root is the length scale: doubling both axes gives 4,
  // then 2. The absolute value admits mirrored transforms.
  float ppu = std::sqrt(std::fabs(t.Determinant()));
  if (ppu <= 0) return;
  ui_detail::TextImage img = ui_detail::RenderText(RequestFor(*this, rect, ppu));
  if (!img.texture) return;
  // The quad spans the whole texture, including its right margin; the anchor below uses the
  // laid-out size.
  Vector2 size{static_cast<float>(img.texture.width()) / ppu, static_cast<float>(img.texture.height()) / ppu};
  Vector2 tl = BlockTopLeft(alignment, rect, {img.size.x / ppu, img.size.y / ppu});
  // Whole pixels keep small glyphs sharp.
  Vector2 px = t.Apply(tl);
  tl = t.Inverse().Apply({std::round(px.x), std::round(px.y)});
  Vector2 corners[4] = {{tl.x, tl.y}, {tl.x + size.x, tl.y}, {tl.x + size.x, tl.y - size.y}, {tl.x, tl.y - size.y}};
  // Glyphs of untagged text are rasterised opaque, so the label's own alpha enters only here.
  Color tint{stateTint.r, stateTint.g, stateTint.b, color.a * stateTint.a};
  float before = p.opacity();
  p.SetOpacity(before * alpha);
  p.DrawTextureQuad(img.texture, corners, tint);
  p.SetOpacity(before);
}

ENG_REGISTER(Engine, "eng", Text, eng::Graphic) {
  t.Property("text", [](const Text& x) { return x.text(); })
      .Field("fontSize", &Text::fontSize)
      .Field("supportRichText", &Text::supportRichText);
}

}  // namespace eng
