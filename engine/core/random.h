#pragma once
#include <cstdint>

namespace eng {

// The engine's one shared random generator. Everything that wants "a random
// number" draws from here, so seeding it once makes a whole run repeatable.
// Main thread only. The sequence for a given seed is the same on every
// platform (no standard-library distributions involved).
class Random {
 public:
  static void Seed(int32_t seed);
  // A whole number in [minInclusive, maxExclusive); minInclusive when the
  // range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // A float in [minInclusive, maxInclusive] (the bounds may come in any order).
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
};

}  // namespace eng
