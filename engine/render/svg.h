#pragma once
// Vector pictures as SVG documents: the shapes a sprite is drawn from,
// written so that other programs (icon themes, file managers) show the same
// picture at any size.
#include <span>
#include <string>

#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace eng {

// An SVG document of `shapes` in a box of `size` shape units ((0, 0) at the
// bottom-left, y up, as sprites are drawn), `pixels` wide by default.
// Outlines lie inside their shapes as the painter draws them; gradients keep
// their ends. Image shapes have no vector form and are left out.
std::string ShapesToSvg(std::span<const Shape> shapes, Vector2 size, int pixels = 256);

}  // namespace eng
