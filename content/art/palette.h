#pragma once
// The game's colours: every picture, template and screen takes its colours
// from here, so a change of look is a change in one place.
#include "engine/math/color.h"

namespace art {

using eng::Color;

// Outlines of the scenery, limbs, posts, walls drawn from points and the
// screens.
inline const Color kInk = Color::Hex(0x1d1f24);
// Outlines of the stock figures, boxes, walls and weapons: a touch warmer.
inline const Color kFigureInk = Color::Hex(0x2a2730);
inline constexpr float kOutline = 0.035f;  // the figures' outline width, world units

// Screens.
inline const Color kCard = Color::Hex(0xfdf6e3);
inline const Color kGold = Color::Hex(0xffe14a);  // money, counts, the win text
inline const Color kGreen = Color::Hex(0x49b85a);
inline const Color kBlue = Color::Hex(0x3d8bd9);
inline const Color kOrange = Color::Hex(0xf29b30);
inline const Color kRed = Color::Hex(0xd9503d);
inline const Color kGrey = Color::Hex(0x6b7580);
inline const Color kPurple = Color::Hex(0x8e5cd9);

// Figures.
struct OutfitColours {
  Color shirt, pants;
};
inline const OutfitColours kEnemyOutfit{Color::Hex(0x4a4f58), Color::Hex(0x2e3138)};
inline const OutfitColours kHostageOutfit{Color::Hex(0xf1f1ea), Color::Hex(0x4a6fa5)};

// The player's skins, in shop order: shirt and trousers, skin tone, and the
// colour of the hair or headwear.
inline constexpr int kSkinCount = 6;
struct SkinColours {
  Color shirt, pants, skin, top;
};
inline const SkinColours kSkins[kSkinCount] = {
    {Color::Hex(0x3d7bd9), Color::Hex(0x2c3e66), Color::Hex(0xf4c7a1), Color::Hex(0x3b2a20)},
    {Color::Hex(0xd94a3d), Color::Hex(0x3a3a3a), Color::Hex(0xe8b48a), Color::Hex(0xd94a3d)},
    {Color::Hex(0x49a84f), Color::Hex(0x5a4632), Color::Hex(0xc68a5e), Color::Hex(0x4d5a2e)},
    {Color::Hex(0x8e5cd9), Color::Hex(0x2b2540), Color::Hex(0xf7d6bd), Color::Hex(0xf2d16b)},
    {Color::Hex(0xf2a93b), Color::Hex(0x37474f), Color::Hex(0x8d5b3e), Color::Hex(0x222222)},
    {Color::Hex(0x263238), Color::Hex(0x1b1f22), Color::Hex(0xf4c7a1), Color::Hex(0xb0bec5)},
};

}  // namespace art
