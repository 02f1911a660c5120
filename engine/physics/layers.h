#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// Layer numbers: every object has one (GameObject::SetLayer), and the
// collision matrix (Physics2D::IgnoreLayerCollision) says which pairs of
// layers meet. The engine names its own layers here; a game names the rest
// and sets the matrix it starts with (LayerMask::SetLayerName,
// Physics2D::SetDefaultLayerCollisions) when it starts.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;  // skipped by ray casts with the default mask
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int FirstFree = 8;  // layers from here on are the game's to name
inline constexpr int Count = 32;
}  // namespace Layers

struct LayerMask {
  // Bit mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for a layer without a name.
  static std::string LayerToName(int layer);
  // Names a layer (refused, with a log line, outside 0..31).
  static void SetLayerName(int layer, std::string name);
};

}  // namespace eng
