/*
 * Keeps ready-made vectors as compile-time constants, with two thin helpers for distance and
 * interpolation. The names follow no single scheme, so read the components before choosing one.
 */
#pragma once
#include "engine/math/vector3.h"

namespace Tavoro::Core::Runtime::Utils {

// Shared vector values, mostly scales, so hot code does not rebuild them.
struct Vector3Utils {
  static constexpr eng::Vector3 Zero{0, 0, 0};
  static constexpr eng::Vector3 One{1, 1, 1};
  // The -1 entries mirror: this one flips x, `One2` flips y and `One3` flips both.
  static constexpr eng::Vector3 One1{-1, 1, 1};
  // Scales x and y only; z stays 1, as in the other `P` scales with equal x and y.
  static constexpr eng::Vector3 OneP1{1.1f, 1.1f, 1};
  static constexpr eng::Vector3 One2{1, -1, 1};
  static constexpr eng::Vector3 One3{-1, -1, 1};
  static constexpr eng::Vector3 OneX{1, 0, 0};
  static constexpr eng::Vector3 OneY{0, 1, 0};
  static constexpr eng::Vector3 OneP5Y{0, 1.5f, 0};
  // An offset along y alone, unlike `ZeroP5`, which is a scale of 0.5 in x and y.
  static constexpr eng::Vector3 ZeroYP5{0, 0.5f, 0};
  static constexpr eng::Vector3 OneYP8{1, 1.8f, 1};
  static constexpr eng::Vector3 ZeroYP2{0, 0.2f, 0};
  static constexpr eng::Vector3 ZeroYP3{0, 0.3f, 0};
  static constexpr eng::Vector3 ZeroYP4{0, 0.4f, 0};
  static constexpr eng::Vector3 OneP2{1.2f, 1.2f, 1};
  static constexpr eng::Vector3 OneP25{1.25f, 1.25f, 1};
  static constexpr eng::Vector3 OneP3{1.3f, 1.3f, 1};
  static constexpr eng::Vector3 Other{-0.15f, 0, 0};
  static constexpr eng::Vector3 Other2{-0.25f, 0, 0};
  static constexpr eng::Vector3 OneP5{1.5f, 1.5f, 1};
  static constexpr eng::Vector3 OneP6{1.6f, 1.6f, 1};
  static constexpr eng::Vector3 OneP8{1.8f, 1.8f, 1};
  static constexpr eng::Vector3 ZeroP1{0.1f, 0.1f, 1};
  static constexpr eng::Vector3 ZeroP2{0.2f, 0.2f, 1};
  static constexpr eng::Vector3 ZeroP3{0.3f, 0.3f, 1};
  static constexpr eng::Vector3 ZeroP35{0.35f, 0.35f, 1};
  static constexpr eng::Vector3 ZeroP4{0.4f, 0.4f, 1};
  static constexpr eng::Vector3 ZeroP5{0.5f, 0.5f, 1};
  static constexpr eng::Vector3 ZeroP6{0.6f, 0.6f, 1};
  static constexpr eng::Vector3 ZeroP7{0.7f, 0.7f, 1};
  static constexpr eng::Vector3 ZeroP8{0.8f, 0.8f, 1};
  static constexpr eng::Vector3 ZeroP9{0.9f, 0.9f, 1};
  // Only z is set here and in `P360`, so neither works as a scale like the `ZeroP` entries above.
  static constexpr eng::Vector3 ZeroP30{0, 0, 30};
  static constexpr eng::Vector3 P360{0, 0, 360};
  // Scales z as well, unlike `TwoP2` and `TwoP5`, which leave it at 1.
  static constexpr eng::Vector3 Two{2, 2, 2};
  static constexpr eng::Vector3 TwoP2{2.2f, 2.2f, 1};
  static constexpr eng::Vector3 TwoP5{2.5f, 2.5f, 1};
  static constexpr eng::Vector3 Three{3, 3, 3};

  static float FastDistance(const eng::Vector3& start, const eng::Vector3& end) {
    return eng::Vector3::Distance(start, end);
  }
  // Not clamped: a percent outside 0..1 extrapolates.
  static void FastLerp(const eng::Vector3& start, const eng::Vector3& end, float percent, eng::Vector3& result) {
    // From x = 0 to x = 10, a percent of 0.5 gives 5 and 1.5 gives 15.
    result = eng::Vector3::LerpUnclamped(start, end, percent);
  }
};

}  // namespace Tavoro::Core::Runtime::Utils
