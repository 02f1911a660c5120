#pragma once
// The game's physics layers and which of them meet. The engine keeps the
// numbers and the matrix; Install() names these layers and sets the matrix
// every world starts with. A new kind of object picks one of these rather
// than inventing a mask.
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
// meets nothing: it is only there for ray casts. The engine's own layers
// (TransparentFX, Ignore Raycast, Water, UI) meet everything except FireArea.
#include "engine/physics/layers.h"

namespace PhysicsLayers {

inline constexpr int Default = eng::Layers::Default;
inline constexpr int Level = eng::Layers::FirstFree;  // walls, ground, level outlines, moving obstacles
inline constexpr int Ragdoll = Level + 1;             // enemy and hostage body parts
inline constexpr int BulletSolid = Level + 2;         // the collider a bullet bounces with
inline constexpr int BulletTrigger = Level + 3;       // the trigger a bullet overlaps bodies with
inline constexpr int Pickup = Level + 4;
inline constexpr int Player = Level + 5;
inline constexpr int FireArea = Level + 6;  // the "CanFire" area that the pointer is tested against

// Names the layers and sets the starting matrix; the game calls it at start
// (tests too, through their main). Calling it again changes nothing.
void Install();

}  // namespace PhysicsLayers
