#pragma once
#include <optional>
#include <string>

#include "engine/math/color.h"

namespace eng {

// How a renderer's surface looks: a tint multiplied into the colours it is
// given. Materials are resources looked up by name. Built in:
//   "Default"          white: colours as given
//   "ColliderBoxLine"  white: the plain line of collider outlines
class Material {
 public:
  std::string name = "Default";
  Color color = Color::white();

  // None (logged) for a name that is neither built in nor registered.
  static std::optional<Material> Load(const std::string& name);
  // Adds or replaces a material under its name.
  static void Register(Material material);
};

}  // namespace eng
