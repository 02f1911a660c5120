/*
 * Checks the weighted picker against the engine's random generator, which the picker draws from as
 * well. Since a seed fixes the sequence, a test can record the raw draws, reseed, and then predict
 * each pick exactly. Further tests cover updated weights, empty lists, seeding through the
 * constructor, long-run proportions and the bounds of the generator's ranges.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/random/weightedrandomizer.h"
#include "engine/core/random.h"

namespace {

using namespace Tavoro::Core::Runtime::WeightedRandomization;

// Replays the engine generator's draws for a seed so the expected values can
// be worked out from the running totals.
std::vector<int> Draws(int seed, int total, int n) {
  eng::Random::Seed(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(eng::Random::Range(0, total));
  return out;
}

TEST(WeightedRandomizerTest, DrawsMapOntoRunningTotals) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> adds;  // applied in order (updates included)
    std::vector<std::string> byDraw;                // value for each draw 0..total-1
  };
  // In the second case A drops to 0 and C joins at the end, so the total is 5: draws 0 to 2 land
  // on B, 3 and 4 on C.
  const Case cases[] = {
      {"A1 B3", {{"A", 1}, {"B", 3}}, {"A", "B", "B", "B"}},
      {"A zeroed, C added", {{"A", 1}, {"B", 3}, {"A", 0}, {"C", 2}}, {"B", "B", "B", "C", "C"}},
      {"single", {{"Solo", 2}}, {"Solo", "Solo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightedRandomizer<std::string> r(4, 0);
    for (auto& [v, w] : c.adds) r.AddOrUpdateValue(v, w);
    ASSERT_EQ(r.TotalWeight(), static_cast<int>(c.byDraw.size()));
    const std::vector<int> draws = Draws(1234, r.TotalWeight(), 200);
    // Draws has advanced the generator, so it is rewound here; the match holds only if GetRandom
    // takes exactly one draw per call over the same total.
    eng::Random::Seed(1234);
    for (int d : draws) ASSERT_EQ(r.GetRandom(), c.byDraw[static_cast<size_t>(d)]);
  }
}

TEST(WeightedRandomizerTest, ValuesAreHeldOnceAndUnknownOrEmptyGiveDefaults) {
  WeightedRandomizer<int> r(2, 0);
  EXPECT_EQ(r.GetRandom(), 0);
  r.AddOrUpdateValue(5, 1);
  r.AddOrUpdateValue(5, 4);
  EXPECT_EQ(r.ElementList().size(), 1u);
  EXPECT_EQ(r.GetWeight(5), 4);
  EXPECT_EQ(r.GetWeight(6), 0);
  EXPECT_EQ(r.ElementList()[0].AdjustedWeight(), 4.0f);
  r.ClearElementList();
  EXPECT_EQ(r.GetRandom(), 0);

  WeightedRandomizer<const char*> names(1, 0);
  EXPECT_EQ(names.GetRandom(), nullptr);
}

TEST(WeightedRandomizerTest, NonZeroSeedReseedsTheSharedGenerator) {
  // The constructor's seed must reach the shared generator: the draw that follows it equals the
  // first one after Seed(99).
  WeightedRandomizer<int> seeded(1, 99);
  const int first = eng::Random::Range(0, 1 << 30);
  eng::Random::Seed(99);
  EXPECT_EQ(eng::Random::Range(0, 1 << 30), first);
}

TEST(WeightedRandomizerTest, ChancesFollowTheWeights) {
  WeightedRandomizer<char> r(3, 7);
  r.AddOrUpdateValue('a', 1);
  r.AddOrUpdateValue('b', 3);
  r.AddOrUpdateValue('z', 0);
  std::map<char, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[r.GetRandom()];
  EXPECT_EQ(seen.count('z'), 0u);
  // 'b' holds 3 of the 4 weight units, hence 0.75; the fixed seed 7 keeps the outcome repeatable.
  EXPECT_NEAR(seen['b'] / 4000.0, 0.75, 0.05);
}

TEST(EngineRandomTest, RangesStayInsideTheirBounds) {
  eng::Random::Seed(5);
  for (int i = 0; i < 1000; ++i) {
    const int v = eng::Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    const float f = eng::Random::Range(2.0f, 2.5f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(eng::Random::Range(3, 3), 3);
  // An upper bound at or below the lower one yields the lower bound.
  EXPECT_EQ(eng::Random::Range(3, -1), 3);
}

}  // namespace
