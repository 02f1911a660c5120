/*
 * Draws a text label in world space by rendering it to a texture at the resolution it will have on
 * screen, then placing that texture as a quad. RequestFor converts world units to pixels for both
 * measuring and drawing; results are divided by the same pixels-per-unit figure to return to world
 * units.
 */
#include "engine/ui/worldtext.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/ui/textrender.h"

namespace eng {

namespace {

// Font pixel size per world-unit line height: the font's line skip is about
// 1.2 times its size, so a 0.5-unit line is a font of about 0.42 units.
constexpr float kLineToFont = 1.0f / 1.2f;

ui_detail::TextRequest RequestFor(const WorldText& w, float ppu) {
  ui_detail::TextRequest r;
  r.text = w.text();
  r.rich = w.richText;
  // For example, a fontSize of 0.5 at 100 pixels per unit gives 0.5 / 1.2 * 100 = 41.7, rounded to
  // 42 pixels.
  float unitPx = w.fontSize * kLineToFont * ppu;
  r.pixelSize = std::max(1, static_cast<int>(std::lround(unitPx)));
  r.pixelsPerUnit = ppu * kLineToFont / 100.0f;  // <size=n>: n hundredths of a unit
  r.style = w.fontStyle;
  r.wrapWidth = w.maxWidth > 0 ? w.maxWidth * ppu : 0;
  r.alignment = w.alignment;
  r.lineSpacing = w.lineSpacing;
  r.color = w.color;
  return r;
}

}  // namespace

Vector2 WorldText::preferredSize() const {
  const float ppu = 100;  // measure at a comfortable resolution
  Vector2 px = ui_detail::MeasureText(RequestFor(*this, ppu));
  return {px.x / ppu, px.y / ppu};
}

void WorldText::Draw(Painter& p, const Camera&) {
  if (text_.empty() || color.a <= 0) return;
  Vector3 pos = transform()->position();
  Vector3 scale = transform()->lossyScale();
  Affine2 world = p.transform() * Affine2::TRS({pos.x, pos.y}, transform()->eulerAngles().z, {scale.x, scale.y});
  // The square root of the area scale is one average factor for uneven scaling: 20 by 80 pixels
  // per unit gives 40.
  float ppu = std::sqrt(std::fabs(world.Determinant()));
  // Also keeps the divisions below away from zero when the label is scaled to nothing.
  if (ppu <= 0.01f) return;
  ui_detail::TextImage img = ui_detail::RenderText(RequestFor(*this, ppu));
  if (!img.texture) return;
  Vector2 size{static_cast<float>(img.texture.width()) / ppu, static_cast<float>(img.texture.height()) / ppu};
  // Alignment values are read row by row, three to a row: 5 gives column 2, row 1, the middle of
  // the right edge.
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  Vector2 block{img.size.x / ppu, img.size.y / ppu};
  float x = col == 0 ? 0 : col == 1 ? -block.x / 2 : -block.x;
  float top = row == 0 ? 0 : row == 1 ? block.y / 2 : block.y;
  // The offset comes from the text block but the quad covers the whole texture, so any difference
  // in size falls to the right and below.
  Vector2 corners[4] = {{x, top}, {x + size.x, top}, {x + size.x, top - size.y}, {x, top - size.y}};
  p.PushTransform(Affine2::TRS({pos.x, pos.y}, transform()->eulerAngles().z, {scale.x, scale.y}));
  p.DrawTextureQuad(img.texture, corners, Color{1, 1, 1, color.a});
  p.PopTransform();
}

ENG_REGISTER(Engine, "eng", WorldText, eng::Renderer) {
  t.Property("text", [](const WorldText& x) { return x.text(); }).Field("fontSize", &WorldText::fontSize);
}

}  // namespace eng
