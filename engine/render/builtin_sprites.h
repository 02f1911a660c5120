#pragma once
// Private to engine/render: the stock sprites made in code.
#include <vector>

#include "engine/render/sprite.h"

namespace eng::render_detail {

inline constexpr int kSkinCount = 6;
std::vector<Sprite> MakeBuiltinSprites();

}  // namespace eng::render_detail
