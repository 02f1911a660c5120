#pragma once
// What a chapter's walls, boxes and ground are made of: the colours the
// stock pictures of bricks, concrete, wood and earth are drawn in. Metal
// stays metal everywhere, so what cannot break always reads the same.
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace art {

struct Materials {
  eng::Color brick, mortar;       // brick walls
  eng::Color concrete;            // concrete walls and posts
  eng::Color wood, woodDark;      // boxes and crates
  eng::Color soil, soilTop, clod; // the ground's earth, darkest to lightest, and its clods
  eng::Color grassLow, grassHigh; // the ground's top
};

// The materials of a theme; the city's for a theme without its own.
const Materials& MaterialsOf(const std::string& theme);
// The themes with materials of their own (not the city's).
const std::vector<std::string>& ThemesWithMaterials();

// The stock picture `name` ("wall_brick", "crate", "ground", ...) in the
// theme's materials, or the plain one when the theme has none.
std::string ThemedName(const std::string& name, const std::string& theme);

}  // namespace art
