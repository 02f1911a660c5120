#pragma once
// Private to engine/render: plain-colour and per-vertex-colour triangles
// written straight into a 32-bit ARGB picture, with the same coverage and
// blending as SDL's software renderer (so a picture looks the same whichever
// draws it) but a span per row instead of a test per pixel, and no scratch
// picture per blended triangle.
#include <cstdint>

namespace eng::render_detail {

// The pixels drawn into: `pitch` is in pixels.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
};

// Pixels x0 <= x < x1, y0 <= y < y1.
struct ClipBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct RasterVertex {
  float x = 0, y = 0;  // target pixels
  uint32_t argb = 0;   // straight alpha
};

// Corners are snapped to whole pixels toward zero, as SDL does; a pixel is
// covered when its centre is inside, edges by the top-left rule. Colours are
// interpolated between the corners. `blend`: drawn over what is there by its
// alpha (the target keeps premultiplied-looking coverage in its alpha);
// otherwise written as is, alpha included.
void FillTriangle(const PixelTarget& target, ClipBox clip, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, bool blend);

}  // namespace eng::render_detail
