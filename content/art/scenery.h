#pragma once
#include <string>
#include <vector>

#include "engine/render/sprite.h"

// Our own scenery, drawn as flat vector shapes: a sky, far and near
// silhouettes for each theme, and a big emblem per theme for the chapter
// intro. All sprites are made on first use and kept in the sprite stock.
namespace art {

// Themes in the order of the chapter table rows they first appear in.
const std::vector<std::string>& ThemeNames();
// The theme of chapter row k (0..16).
std::string ThemeOfRow(int row);

// The level backdrop of a theme, sized for the whole view (28.5 x 16).
eng::Sprite Backdrop(const std::string& theme);
// A wide landscape of the theme (the chapter panel's "city" picture).
eng::Sprite Landscape(const std::string& theme);
// One big picture standing for the theme (the chapter panel's right picture).
eng::Sprite Emblem(const std::string& theme);

}  // namespace art
