/*
 * Holds a compile-time zero vector, shared by its users.
 */
#pragma once
#include "engine/math/vector2.h"

namespace Tavoro::Core::Runtime::Utils {

struct Vector2Utils {
  static constexpr eng::Vector2 Zero{0, 0};
};

}  // namespace Tavoro::Core::Runtime::Utils
