/*
 * Draws whole and fractional numbers from one shared Mersenne Twister, built on first use and
 * seeded from the clock until Seed replaces its state.
 */
#include "engine/core/random.h"

#include <ctime>
#include <random>

namespace eng {

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(static_cast<uint32_t>(std::time(nullptr)));
  return gen;
}

// Uniform in [0, bound) without modulo bias (bound > 0).
uint32_t Below(uint32_t bound) {
  auto& gen = Generator();
  // A multiple of bound: for 10 it is 4294967290, and draws from there up are thrown away, leaving
  // each remainder equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  uint32_t x;
  do x = gen();
  while (x >= limit);
  return x % bound;
}
}  // namespace

void Random::Seed(int32_t seed) { Generator().seed(static_cast<uint32_t>(seed)); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since INT32_MIN to INT32_MAX spans 4294967295, too much for int32_t.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Random::value() { return static_cast<float>(Generator()() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace eng
