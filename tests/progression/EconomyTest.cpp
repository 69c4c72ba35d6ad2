/*
 * Checks the economy's formulas against worked values: prices, unlock distances, bonuses, kick
 * rewards, pick-ups, the free upgrade and offline earnings. The larger tests are tables whose rows
 * pair an input with a written-out result, so a changed constant, rounding or limit fails at a
 * named row. DataCalManager is reached through its single instance, Economy by direct calls. The
 * pick-up amounts are random, so that test seeds the generator before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "progression/DataCalManager.h"
#include "progression/Economy.h"

namespace {

const DataCalManager& Cal() {
  return DataCalManager::Instance();
}

// Every telling value of the economy's tables, one case a row.
struct IntCase {
  const char* what;
  // A plain function pointer, which only a lambda without captures can convert to; the lambdas
  // below therefore fetch the manager through Cal() instead of capturing it.
  int (*fn)(int);
  int level;
  int expected;
};

TEST(EconomyTest, IntegerFormulasMatchTheirTellingValues) {
  auto price = [](int l) { return Cal().GetPowerUpGold(l); };
  auto speedPrice = [](int l) { return Cal().GetSpeedUpGold(l); };
  auto elasticPrice = [](int l) { return Cal().GetElasticUpGold(l); };
  auto dis = [](int l) { return Cal().GetUnloclDis(l); };
  auto percent = [](int l) { return Cal().GetPowerPercent(l); };
  // The unary plus turns each lambda into the pointer the row stores. Prices fit a factor of 1.2
  // per level, cut to whole gold: 270, 324, then 388.8 as 388. Level 88 still fits an int, while
  // 2089939328 * 1.2 does not, so from 89 on the price stays at 2147483647.
  const IntCase cases[] = {
      {"price", +price, 1, 270},
      {"price", +price, 2, 324},
      {"price", +price, 3, 388},
      {"price", +price, 4, 466},
      {"price", +price, 5, 559},
      {"price", +price, 10, 1393},
      {"price", +price, 20, 8625},
      {"price", +price, 30, 53409},
      {"price", +price, 50, 2047602},
      {"price", +price, 88, 2089939328},
      {"price", +price, 89, 2147483647},
      {"price", +price, 200, 2147483647},
      {"speed price", +speedPrice, 88, 2089939328},
      {"bounciness price", +elasticPrice, 89, 2147483647},
      {"unlock", +dis, 1, 0},
      {"unlock", +dis, 2, 300},
      {"unlock", +dis, 3, 500},
      {"unlock", +dis, 4, 1000},
      {"unlock", +dis, 5, 2000},
      {"unlock", +dis, 25, 22000},
      {"unlock", +dis, 26, 23500},
      {"unlock", +dis, 31, 31000},
      {"unlock", +dis, 50, 59500},
      {"unlock", +dis, 51, 61500},
      {"unlock", +dis, 70, 99500},
      {"unlock", +dis, 75, 109500},
      {"unlock", +dis, 76, 112000},
      {"unlock", +dis, 100, 172000},
      {"unlock", +dis, 0, -3000},
      {"unlock saturates", +dis, 2147483647, 2147483647},
      {"percent", +percent, 3, 33},
  };
  for (const IntCase& c : cases) EXPECT_EQ(c.fn(c.level), c.expected) << c.what << " at level " << c.level;
}

TEST(EconomyTest, UnlockDistanceRisesByBlockSteps) {
  // From ball 26 on each ball adds 1500 m, from 51 on 2000 m, from 76 on 2500 m.
  for (int l = 27; l <= 100; ++l) {
    // The step is chosen by the ball being reached, so the bounds are inclusive: ball 50 is 1500 m
    // after 49, ball 51 is 2000 m after 50, and ball 76 is 2500 m after 75.
    const int step = l <= 50 ? 1500 : l <= 75 ? 2000 : 2500;
    EXPECT_EQ(Cal().GetUnloclDis(l) - Cal().GetUnloclDis(l - 1), step) << l;
  }
}

TEST(EconomyTest, UnlockLabels) {
  // Ball 1 unlocks at distance 0 and gets an empty label, not "0m".
  const std::pair<int, const char*> cases[] = {{1, ""}, {2, "300m"}, {3, "500m"}, {4, "1000m"}, {70, "99500m"}};
  for (auto [level, label] : cases) EXPECT_EQ(Cal().GetName(level), label) << level;
}

struct FloatCase {
  const char* what;
  float value;
  float expected;
};

TEST(EconomyTest, FloatFormulasMatchTheirTellingValues) {
  // The bounciness rows fit 0.2 plus 0.01 per level after the first, so level 81 reaches 1.0 (0.2
  // + 80 * 0.01) and level 500 stays there. The drag rows fall with the level: level 10 divides
  // 0.1 by 1.9, about 0.0526.
  const FloatCase cases[] = {
      {"force S=1", Economy::GetForce(1), 1.0f},
      {"force S=2", Economy::GetForce(2), 1.1f},
      {"force S=3", Economy::GetForce(3), 1.2f},
      {"drag P=1", Economy::GetSpeed(1), 0.1f},
      {"drag P=10", Economy::GetSpeed(10), 0.1f / 1.9f},
      {"bounciness E=1", Economy::GetElastic(1), 0.2f},
      {"bounciness E=10", Economy::GetElastic(10), 0.29f},
      {"bounciness E=81", Economy::GetElastic(81), 1.0f},
      {"bounciness E=500", Economy::GetElastic(500), 1.0f},
      {"offline 1,1,1", Economy::GetOfflineRatio(1, 1, 1), 0.27f},
      {"offline 4,4,5", Economy::GetOfflineRatio(4, 4, 5), 0.57f},
      {"pick-up ratio n=5", Economy::GetMoneyItemRatio(5), 1.0f},
      {"pick-up ratio n=15", Economy::GetMoneyItemRatio(15), 2.0f},
      {"ball bonus n=1", Cal().GetReward(1), 0.0f},
      {"ball bonus n=11", Cal().GetPowerHit(11), 0.5f},
      {"kick bonus n=11", Economy::GetKickBallBonus(11), 1.5f},
  };
  for (const FloatCase& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.what;
  EXPECT_EQ(Economy::GetLevelCountSum(2, 3, 4), 9);
}

TEST(EconomyTest, BouncinessNeverExceedsOne) {
  for (int e = 1; e < 1000; ++e) EXPECT_LE(Economy::GetElastic(e), 1.0f) << e;
}

TEST(EconomyTest, KickRewards) {
  // The rows fit 0.81 gold a metre times the kick bonus, cut to whole gold: 500 * 0.81 = 405, and
  // ball 11 with its bonus of 1.5 gives 1000 * 0.81 * 1.5 = 1215. One metre is worth 0.81, so it
  // pays 0.
  const struct { int distance, ball, reward; } cases[] = {{500, 1, 405}, {1000, 11, 1215}, {0, 1, 0}, {1, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Economy::GetFinalReward(c.distance, c.ball), c.reward) << c.distance;
}

TEST(EconomyTest, ShownPercentRoundsHalvesToEven) {
  EXPECT_EQ(DataCalManager::ShownPercent(Cal().GetPowerShow(2)), 5);
  EXPECT_EQ(DataCalManager::ShownPercent(0.125f), 12);  // 12.5 → 12
  EXPECT_EQ(DataCalManager::ShownPercent(0.135f), 14);  // 13.5 → 14
  // Fits 0.05 per ball after the first: 69 * 0.05 = 3.45, shown as 345.
  EXPECT_EQ(DataCalManager::ShownPercent(Cal().GetReward(70)), 345);
}

TEST(EconomyTest, GoldPickUpRangeAndRounding) {
  auto [lo, hi] = Economy::MoneyItemRange(1);
  EXPECT_EQ(lo, 25.0f);
  EXPECT_EQ(hi, 50.0f);
  // Level 15 has a pick-up ratio of 2, which doubles the range of 25 to 50.
  auto [lo15, hi15] = Economy::MoneyItemRange(15);
  EXPECT_NEAR(lo15, 50.0f, 1e-4f);
  EXPECT_NEAR(hi15, 100.0f, 1e-4f);
  EXPECT_EQ(Economy::RoundMoneyItem(26.5f), 26);
  EXPECT_EQ(Economy::RoundMoneyItem(27.5f), 28);
  EXPECT_EQ(Economy::RoundMoneyItem(30.0f, {2.0f, 4.0f, 2.0f}), 60);

  // The fixed seed makes the 2000 draws repeatable, so the spread check below gives the same
  // result on each run.
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int amount = Economy::GetMoneyItemAmount(1);
    ASSERT_GE(amount, 25);
    ASSERT_LE(amount, 50);
    seen.insert(amount);
  }
  // There are 26 whole amounts from 25 to 50, so the check asks for at least 21 of them.
  EXPECT_GT(seen.size(), 20u);  // spread over the range, not one value
}

TEST(EconomyTest, FreeUpgradeKindFavoursTheEarlierKindOnTies) {
  // [S, P, E] sorted descending; the value at the position maps to its first kind.
  const struct {
    // Levels stand in the order S, P, E, and kind is an index into them. {1, 3, 2} sorts to 3, 2,
    // 1, so positions 0, 1 and 2 give kinds 1, 2 and 0. {2, 2, 9} at position 2 finds the value 2,
    // which S holds first, so the answer is 0. A position past the end gives -1.
    std::array<int, 3> levels;
    int position, kind;
  } cases[] = {
      {{5, 5, 5}, 0, 0}, {{5, 5, 5}, 1, 0}, {{5, 5, 5}, 2, 0}, {{1, 3, 2}, 0, 1},  {{1, 3, 2}, 1, 2},
      {{1, 3, 2}, 2, 0}, {{2, 2, 9}, 0, 2}, {{2, 2, 9}, 2, 0}, {{1, 1, 1}, 3, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Economy::GetSecondLargerValueIndex(c.levels, c.position), c.kind)
        << c.levels[0] << "," << c.levels[1] << "," << c.levels[2] << " @" << c.position;
  // No position is passed here. With three equal levels any valid position maps to kind 0, so all
  // 50 calls must agree.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Economy::GetSecondLargerValueIndex({4, 4, 4}), 0);
}

TEST(EconomyTest, OfflineValueTruncates) {
  // 0.27 * 3600 = 972, while 0.27 * 3 = 0.81 is cut to 0.
  EXPECT_EQ(Economy::GetOfflineValue(0.27f, 3600.0f), 972);
  EXPECT_EQ(Economy::GetOfflineValue(0.27f, 3.0f), 0);
}

}  // namespace
