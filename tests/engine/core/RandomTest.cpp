/*
 * Draws repeatedly from the random generator to check its bounds and its repeatability. The state
 * is shared behind static calls, so tests that depend on a sequence seed it first. Whole-number
 * ranges leave out the upper bound, while float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, IntRangeExcludesTheUpperBound) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // With three equally likely values, 2000 draws leave practically no chance of missing one, so
  // the set also proves that the whole range is reached.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Random, EmptyOrReversedIntRangeReturnsTheLowerBound) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    float v = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
  }
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  auto draw = [](uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < 20; ++i)
      values.push_back(Random::Range(0.0f, 100.0f) + static_cast<float>(Random::Range(0, 1000)));
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}
