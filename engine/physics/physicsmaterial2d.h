#pragma once

namespace eng {

// Surface response of a collider (or of every collider of a body).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;  // 0 = no bounce, 1 = keeps its normal speed
  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace eng
