#pragma once
// The shading every picture of the game is drawn with.
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/painter.h"

namespace art {

// Darker by the factor k (0..1 keeps k of the colour).
inline eng::Color Shade(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Lighter: k of the way to white.
inline eng::Color Tint(eng::Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
// A gradient from the bottom of `r` to its top.
inline eng::Paint Vertical(eng::Rect r, eng::Color bottom, eng::Color top) {
  return eng::Paint::Linear({r.x, r.y}, bottom, {r.x, r.y + r.height}, top);
}

}  // namespace art
