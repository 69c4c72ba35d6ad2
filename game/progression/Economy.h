#pragma once
#include <array>
#include <utility>

// The game controller's economy getters as pure functions of the values they read: the player's
// levels (strength S, speed P, bounciness E), the highest unlocked ball n and the controller's
// tuning. The controller passes its current state in; tests call them alone.
// Tuning of the gold pick-up amount (scene settings of the game controller).
struct MoneyTuning {
  float MoneyUpgradeValue = 1.0f;
  float MaxValueDivider = 4.0f;
  float MinValueDivider = 2.0f;
};

struct Economy {
  // Kick force multiplier: 1 + 0.1 × (S − 1).
  static float GetForce(int strengthLevel);
  // The ball's linear drag in flight: 0.1 ÷ (1 + 0.1 × (P − 1)).
  static float GetSpeed(int speedLevel);
  // The ball's bounciness: (1 + 0.1 × (E − 1)) × 0.1 + 0.1, held to [0, 1].
  static float GetElastic(int elasticLevel);
  // Gold per second away: (mean level − 1) × 0.1 + 0.27, the mean truncated.
  static float GetOfflineRatio(int strengthLevel, int speedLevel, int elasticLevel);
  // Gold for `seconds` away at that ratio, truncated.
  static int GetOfflineValue(float ratio, float seconds);
  // 1 up to ball 5, then 1 + 0.1 × (n − 5).
  static float GetMoneyItemRatio(int maxBallId);
  static int GetLevelCountSum(int strengthLevel, int speedLevel, int elasticLevel);

  // The upgrade kind for the free-upgrade offer from [S, P, E]: sorts the list descending, takes
  // the value at `position` (0-2) and returns the first kind of that level (0 strength, 1 speed,
  // 2 bounciness), or −1 when none matches.
  static int GetSecondLargerValueIndex(std::array<int, 3> levels, int position);
  // The same with a random position from engine::Random.
  static int GetSecondLargerValueIndex(std::array<int, 3> levels);

  // The range [lo, hi] of a gold pick-up before rounding.
  static std::pair<float, float> MoneyItemRange(int maxBallId, const MoneyTuning& tuning = {});
  // Gold of one pick-up with `picked` drawn from MoneyItemRange: picked × MoneyUpgradeValue,
  // rounded to the nearest int, halves to even.
  static int RoundMoneyItem(float picked, const MoneyTuning& tuning = {});
  // One pick-up with the value drawn from engine::Random.
  static int GetMoneyItemAmount(int maxBallId, const MoneyTuning& tuning = {});

  // Gold for a kick of `distance` metres with ball n the highest unlocked:
  // truncated ((distance × 0.6 × 1.35) × (1 + 0.05 × (n − 1))).
  static int GetFinalReward(int distance, int maxBallId);
  // The swing force bonus of the highest ball: 1 + 0.05 × (n − 1).
  static float GetKickBallBonus(int maxBallId);
};
