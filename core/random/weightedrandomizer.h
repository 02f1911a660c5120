#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Tavoro::Core::Runtime::WeightedRandomization {

template <typename T>
class WeightedChance {
 public:
  WeightedChance(T value, int32_t weight) : value_(std::move(value)), weight_(weight) {}

  const T& Value() const { return value_; }
  void SetValue(T v) { value_ = std::move(v); }
  int32_t Weight() const { return weight_; }
  void SetWeight(int32_t w) { weight_ = w; }
  // The running total of the weights up to and including this element.
  float AdjustedWeight() const { return adjustedWeight_; }
  void SetAdjustedWeight(float w) { adjustedWeight_ = w; }

 private:
  T value_;
  int32_t weight_;
  float adjustedWeight_ = 0;
};

// A weighted lottery: GetRandom returns a value with probability weight /
// total weight, drawing from the engine's shared generator (eng::Random).
// Values are held once each, in the order they were added; weight 0 is
// never drawn.
template <typename T>
class WeightedRandomizer {
 public:
  // A non-zero seed reseeds the engine's shared generator (every other user
  // of it sees the new sequence too).
  WeightedRandomizer(int32_t maxValue, int32_t _seed) {
    elementList.reserve(maxValue > 0 ? static_cast<size_t>(maxValue) : 0);
    if (_seed != 0) eng::Random::Seed(_seed);
  }

  // Kept for callers written against it; the generator is the engine's.
  void SetSeed(int32_t) {}

  void AddOrUpdateValue(T value, int32_t weight) {
    bool found = false;
    for (auto& e : elementList)
      if (e.Value() == value) {
        e.SetWeight(weight);
        found = true;
        break;
      }
    if (!found) elementList.emplace_back(std::move(value), weight);
    Recompute();
  }

  int32_t GetWeight(const T& value) const {
    for (auto& e : elementList)
      if (e.Value() == value) return e.Weight();
    return 0;
  }

  // totalWeight keeps its last value until the next add.
  void ClearElementList() { elementList.clear(); }

  T GetRandom() const {
    const int32_t r = totalWeight > 0 ? eng::Random::Range(0, totalWeight) : 0;
    for (auto& e : elementList)
      if (e.AdjustedWeight() > static_cast<float>(r)) return e.Value();
    return T{};
  }

  const std::vector<WeightedChance<T>>& ElementList() const { return elementList; }
  int32_t TotalWeight() const { return totalWeight; }

 private:
  void Recompute() {
    totalWeight = 0;
    for (auto& e : elementList) {
      totalWeight += e.Weight();
      e.SetAdjustedWeight(static_cast<float>(totalWeight));
    }
  }

  std::vector<WeightedChance<T>> elementList;
  int32_t totalWeight = 0;
};

}  // namespace Tavoro::Core::Runtime::WeightedRandomization
