#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// Layer numbers of the game. Every object has one (GameObject::SetLayer);
// the collision matrix (Physics2D::IgnoreLayerCollision) says which pairs of
// layers meet. The matrix the game starts with:
//
//                 Default Level Ragdoll BulletSolid BulletTrigger Pickup Player FireArea
//   Default          x      x      x        x            x          x      x       -
//   Level            x      x      x        x            -          -      x       -
//   Ragdoll          x      x      x        -            x          -      x       -
//   BulletSolid      x      x      -        -            -          -      -       -
//   BulletTrigger    x      -      x        -            -          x      -       -
//   Pickup           x      -      -        -            x          -      x       -
//   Player           x      x      x        -            -          x      x       -
//   FireArea         -      -      -        -            -          -      -       -
//
// So a bullet's solid collider bounces off walls and boxes but passes through
// ragdolls, while its trigger collider overlaps ragdolls (and not walls); a
// fired bullet never meets the shooter or another bullet. The fireable area
// meets nothing: it is only there for ray casts. The engine's other layers
// (TransparentFX, Ignore Raycast, Water, UI) meet everything except FireArea.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;  // skipped by ray casts with the default mask
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Level = 8;          // walls, ground, level outlines, moving obstacles
inline constexpr int Ragdoll = 9;        // enemy and hostage body parts
inline constexpr int BulletSolid = 10;   // the collider a bullet bounces with
inline constexpr int BulletTrigger = 11; // the trigger a bullet overlaps bodies with
inline constexpr int Pickup = 12;
inline constexpr int Player = 13;
inline constexpr int FireArea = 14;      // the "CanFire" area that the pointer is tested against
inline constexpr int Count = 32;
}  // namespace Layers

struct LayerMask {
  // Bit mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for a layer without a name.
  static std::string LayerToName(int layer);
};

}  // namespace eng
