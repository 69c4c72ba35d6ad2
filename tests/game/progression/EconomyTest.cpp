/*
 * Pins down the numbers of the game's economy: upgrade prices, unlock distances, payouts and the
 * choice of a free upgrade. A single table holds the exact points, including limits and
 * saturation, and the smaller tests after it check rules over whole ranges, such as block steps
 * and caps. Values come from the shared DataCalManager instance and from static functions of
 * Economy. Only the gold pick-up amounts are tested by drawing from a random sequence, which is
 * seeded first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/Economy.h"

namespace {

const DataCalManager& Cal() {
  return DataCalManager::Instance();
}

// Every telling value of the economy's tables, one case a row: integer results exactly, float
// results to single precision.
struct TellingValue {
  const char* what;
  // A double holds a 32-bit int exactly, which lets integer and float results share one table.
  double value;
  double expected;
};

TEST(EconomyTest, TellingValues) {
  const DataCalManager& c = Cal();
  // Prices follow 225 * 1.2^level with the fraction cut off: level 3 is 388.8 and gives 388. Level
  // 89 would be about 2.5 billion, so it stops at the int limit. A reward is distance * 0.81 *
  // kick bonus: 1000 m with ball 11 is 1000 * 0.81 * 1.5 = 1215, and 1 m gives 0.81, which is cut
  // to 0. Bounciness starts at 0.2 and gains 0.01 a level, reaching its cap of 1.0 at level 81.
  const TellingValue cases[] = {
      {"price 1", double(c.GetPowerUpGold(1)), 270},
      {"price 2", double(c.GetPowerUpGold(2)), 324},
      {"price 3", double(c.GetPowerUpGold(3)), 388},
      {"price 4", double(c.GetPowerUpGold(4)), 466},
      {"price 5", double(c.GetPowerUpGold(5)), 559},
      {"price 10", double(c.GetPowerUpGold(10)), 1393},
      {"price 20", double(c.GetPowerUpGold(20)), 8625},
      {"price 30", double(c.GetPowerUpGold(30)), 53409},
      {"price 50", double(c.GetPowerUpGold(50)), 2047602},
      {"price 88", double(c.GetPowerUpGold(88)), 2089939328},
      {"price 89 (cap)", double(c.GetPowerUpGold(89)), 2147483647},
      {"price 200 (cap)", double(c.GetPowerUpGold(200)), 2147483647},
      {"speed price 88", double(c.GetSpeedUpGold(88)), 2089939328},
      {"bounciness price 89", double(c.GetElasticUpGold(89)), 2147483647},
      {"percent 3", double(c.GetPowerPercent(3)), 33},
      {"speed percent 1", double(c.GetSpeedPercent(1)), 11},
      {"bounciness percent 10", double(c.GetElasticPercent(10)), 110},
      {"price 0", double(c.GetPowerUpGold(0)), 225},
      {"price of the lowest level", double(c.GetSpeedUpGold(-2147483647 - 1)), 0},
      {"price two billion (cap)", double(c.GetElasticUpGold(2000000000)), 2147483647},
      {"percent two billion saturates", double(c.GetPowerPercent(2000000000)), 2147483647},
      {"percent of the lowest level saturates", double(c.GetSpeedPercent(-2147483647 - 1)), -2147483647.0 - 1.0},
      {"unlock 1", double(c.GetUnloclDis(1)), 0},
      {"unlock 2", double(c.GetUnloclDis(2)), 300},
      {"unlock 3", double(c.GetUnloclDis(3)), 500},
      {"unlock 4", double(c.GetUnloclDis(4)), 1000},
      {"unlock 5", double(c.GetUnloclDis(5)), 2000},
      {"unlock 25", double(c.GetUnloclDis(25)), 22000},
      {"unlock 26", double(c.GetUnloclDis(26)), 23500},
      {"unlock 31", double(c.GetUnloclDis(31)), 31000},
      {"unlock 50", double(c.GetUnloclDis(50)), 59500},
      {"unlock 51", double(c.GetUnloclDis(51)), 61500},
      {"unlock 70", double(c.GetUnloclDis(70)), 99500},
      {"unlock 75", double(c.GetUnloclDis(75)), 109500},
      {"unlock 76", double(c.GetUnloclDis(76)), 112000},
      {"unlock 100", double(c.GetUnloclDis(100)), 172000},
      {"unlock 0", double(c.GetUnloclDis(0)), -3000},
      {"unlock saturates", double(c.GetUnloclDis(2147483647)), 2147483647},
      {"force S=1", Economy::GetForce(1), 1.0},
      {"force S=2", Economy::GetForce(2), 1.1},
      {"force S=3", Economy::GetForce(3), 1.2},
      {"drag P=1", Economy::GetSpeed(1), 0.1},
      {"drag P=10", Economy::GetSpeed(10), 0.1 / 1.9},
      {"bounciness E=1", Economy::GetElastic(1), 0.2},
      {"bounciness E=10", Economy::GetElastic(10), 0.29},
      {"bounciness E=81", Economy::GetElastic(81), 1.0},
      {"bounciness E=500", Economy::GetElastic(500), 1.0},
      {"offline 1,1,1", Economy::GetOfflineRatio(1, 1, 1), 0.27},
      {"offline 4,4,5", Economy::GetOfflineRatio(4, 4, 5), 0.57},
      {"offline gold, an hour at 0.27", double(Economy::GetOfflineValue(0.27f, 3600.0f)), 972},
      {"offline gold, 3 s at 0.27", double(Economy::GetOfflineValue(0.27f, 3.0f)), 0},
      {"pick-up ratio n=5", Economy::GetMoneyItemRatio(5), 1.0},
      {"pick-up ratio n=15", Economy::GetMoneyItemRatio(15), 2.0},
      {"pick-up low n=1", Economy::MoneyItemRange(1).first, 25},
      {"pick-up high n=1", Economy::MoneyItemRange(1).second, 50},
      {"pick-up low n=15", Economy::MoneyItemRange(15).first, 50},
      {"pick-up high n=15", Economy::MoneyItemRange(15).second, 100},
      {"pick-up 26.5 to even", double(Economy::RoundMoneyItem(26.5f)), 26},
      {"pick-up 27.5 to even", double(Economy::RoundMoneyItem(27.5f)), 28},
      {"pick-up with upgrade value 2", double(Economy::RoundMoneyItem(30.0f, {2.0f, 4.0f, 2.0f})), 60},
      {"ball bonus n=1", c.GetReward(1), 0.0},
      {"strength bonus n=11", c.GetPowerHit(11), 0.5},
      {"kick bonus n=11", Economy::GetKickBallBonus(11), 1.5},
      {"reward 500 m, ball 1", double(Economy::GetFinalReward(500, 1)), 405},
      {"reward 1000 m, ball 11", double(Economy::GetFinalReward(1000, 11)), 1215},
      {"reward 1 m", double(Economy::GetFinalReward(1, 1)), 0},
      {"levels 2+3+4", double(Economy::GetLevelCountSum(2, 3, 4)), 9},
      // Payouts are never negative and saturate: a ball behind the tee, a negative ratio, the
      // largest levels (their sum wrapped an int).
      {"reward -620 m", double(Economy::GetFinalReward(-620, 1)), 0},
      {"reward, largest distance and ball", double(Economy::GetFinalReward(2147483647, 2147483647)), 2147483647},
      {"offline gold at a negative ratio", double(Economy::GetOfflineValue(-0.5f, 3600.0f)), 0},
      {"offline gold, no end to it", double(Economy::GetOfflineValue(1e30f, 3600.0f)), 2147483647},
      {"pick-up below 0", double(Economy::RoundMoneyItem(-3.0f)), 0},
      {"largest levels' sum", double(Economy::GetLevelCountSum(2147483647, 2147483647, 2147483647)), 2147483647},
      {"offline ratio, largest levels (single precision)", Economy::GetOfflineRatio(2147483647, 2147483647, 2147483647),
       214748368},
      {"shown percent n=2", double(DataCalManager::ShownPercent(c.GetPowerShow(2))), 5},
      {"shown percent n=70", double(DataCalManager::ShownPercent(c.GetReward(70))), 345},
      {"shown percent 12.5 to even", double(DataCalManager::ShownPercent(0.125f)), 12},
      {"shown percent 13.5 to even", double(DataCalManager::ShownPercent(0.135f)), 14},
  };
  // For the large offline ratio the tolerance means equality, because neighbouring floats of that
  // size are 16 apart.
  for (const TellingValue& t : cases)
    EXPECT_NEAR(t.value, t.expected, 1e-5) << t.what;  // ints exact, floats to single precision

  // Labels are the unlock distances from the table with an m added, except that ball 1, with
  // distance 0, has an empty label.
  const std::pair<int, const char*> labels[] = {{1, ""}, {2, "300m"}, {3, "500m"}, {4, "1000m"}, {70, "99500m"}};
  for (auto [level, label] : labels) EXPECT_EQ(c.GetName(level), label) << "label " << level;
}

TEST(EconomyTest, UnlockDistanceRisesByBlockSteps) {
  // From ball 26 on each ball adds 1500 m, from 51 on 2000 m, from 76 on 2500 m.
  for (int l = 27; l <= 100; ++l) {
    // A step belongs to the ball it leads to, so ball 50 still adds 1500 (to 59500) and ball 51 is
    // the first to add 2000 (to 61500).
    const int step = l <= 50 ? 1500 : l <= 75 ? 2000 : 2500;
    EXPECT_EQ(Cal().GetUnloclDis(l) - Cal().GetUnloclDis(l - 1), step) << l;
  }
}

TEST(EconomyTest, BouncinessNeverExceedsOne) {
  // Compared without a tolerance: even a rounding error just above 1 would fail. The range runs
  // far past level 81, where the cap is reached.
  for (int e = 1; e < 1000; ++e) EXPECT_LE(Economy::GetElastic(e), 1.0f) << e;
}

TEST(EconomyTest, GoldPickUpsStayInTheirRange) {
  // A fixed seed makes the draws the same on each run, so the spread check below cannot fail by
  // chance.
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int amount = Economy::GetMoneyItemAmount(1);
    // The range for ball 1 is 25 to 50 with both ends allowed. ASSERT stops at the first bad
    // amount instead of reporting up to 2000 of them.
    ASSERT_GE(amount, 25);
    ASSERT_LE(amount, 50);
    seen.insert(amount);
  }
  // There are 26 possible whole amounts, so at least 21 of them have to turn up in the 2000 draws.
  EXPECT_GT(seen.size(), 20u);  // spread over the range, not one value
}

TEST(EconomyTest, FreeUpgradeKindFavoursTheEarlierKindOnTies) {
  // [S, P, E] sorted descending; the value at the position maps to its first kind.
  const struct {
    std::array<int, 3> levels;
    // Position counts from 0 in the sorted order, and kind is an index into levels. For {1, 3, 2}
    // the order is 3, 2, 1, so position 1 holds the value 2, which sits at index 2. A position of
    // 3 is past the end and gives -1.
    int position, kind;
  } cases[] = {
      {{5, 5, 5}, 0, 0}, {{5, 5, 5}, 1, 0}, {{5, 5, 5}, 2, 0}, {{1, 3, 2}, 0, 1},  {{1, 3, 2}, 1, 2},
      {{1, 3, 2}, 2, 0}, {{2, 2, 9}, 0, 2}, {{2, 2, 9}, 2, 0}, {{1, 1, 1}, 3, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Economy::GetSecondLargerValueIndex(c.levels, c.position), c.kind)
        << c.levels[0] << "," << c.levels[1] << "," << c.levels[2] << " @" << c.position;
  // With no position given, equal levels must still lead to kind 0, whichever position is used.
  // Repeating the call covers a choice that may vary between calls.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Economy::GetSecondLargerValueIndex({4, 4, 4}), 0);
}

}  // namespace
