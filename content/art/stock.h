#pragma once
// The game's stock pictures, drawn in code: faces, bodies, arms and legs of
// the enemies, hostages and the player's skins ("skin<i>_head", "_body",
// "_arm", "_leg"), boxes, walls, ground, skies, weapons, bullet, bomb,
// stars, coin and lock. Scenery is in content/art/scenery.h.
#include <string>

#include "engine/render/sprite.h"

namespace art {

// Adds the stock to the engine's sprite table (once).
void RegisterStockSprites();
// A picture of the game by name; the stock is registered on first use.
eng::Sprite Get(const std::string& name);

}  // namespace art
