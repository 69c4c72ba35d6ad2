/*
 * Turns levels, ball ids and distances into the numbers behind a kick and its gold. Several
 * factors per level or ball come from DataCalManager, and the formulas around them are applied
 * here. Float results that become gold pass through TruncateToInt and a floor of 0, so extreme
 * input still ends as a bounded int. A pick-up takes three steps: MoneyItemRange, a random draw,
 * then RoundMoneyItem.
 */
#include "game/progression/Economy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Random.h"
#include "game/progression/DataCalManager.h"

namespace {

// Casting NaN or a float outside int's range is undefined behaviour, so those cases are settled
// first. The upper bound is 2^31 because INT_MAX has no exact float.
int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

float Economy::GetForce(int strengthLevel) {
  return DataCalManager::Instance().GetPowerValue(strengthLevel);
}

float Economy::GetSpeed(int speedLevel) {
  return 0.1f / DataCalManager::Instance().GetSpeedValue(speedLevel);
}

float Economy::GetElastic(int elasticLevel) {
  return std::clamp(DataCalManager::Instance().GetElasticForce(elasticLevel) * 0.1f + 0.1f, 0.0f, 1.0f);
}

float Economy::GetOfflineRatio(int strengthLevel, int speedLevel, int elasticLevel) {
  // In 64 bits: three large levels would wrap an int's sum.
  const int64_t mean = (int64_t{elasticLevel} + strengthLevel + speedLevel) / 3;
  // Levels 4, 2 and 2 give a mean of 8 / 3 = 2, so the ratio is 0.1 + 0.27 = 0.37.
  return static_cast<float>(mean - 1) * 0.1f + 0.27f;
}

int Economy::GetOfflineValue(float ratio, float seconds) {
  // A payout is never negative.
  return std::max(0, TruncateToInt(ratio * seconds));
}

float Economy::GetMoneyItemRatio(int maxBallId) {
  if (maxBallId <= 5) return 1.0f;
  return 1.0f + 0.1f * static_cast<float>(maxBallId - 5);
}

int Economy::GetLevelCountSum(int strengthLevel, int speedLevel, int elasticLevel) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{strengthLevel} + elasticLevel + speedLevel, INT_MIN, INT_MAX));
}

int Economy::GetSecondLargerValueIndex(std::array<int, 3> levels, int position) {
  // Sorting loses which level belongs to which kind, so the original order is kept for the lookup.
  // With levels {3, 5, 5}, positions 0 and 1 both give kind 1.
  const std::array<int, 3> byKind = levels;
  std::sort(levels.begin(), levels.end(), std::greater<>());
  if (position < 0 || position > 2) return -1;
  const int v = levels[position];
  for (int kind = 0; kind < 3; ++kind)
    if (v == byKind[kind]) return kind;
  return -1;
}

int Economy::GetSecondLargerValueIndex(std::array<int, 3> levels) {
  return GetSecondLargerValueIndex(levels, engine::Random::Range(0, 3));
}

std::pair<float, float> Economy::MoneyItemRange(int maxBallId, const MoneyTuning& tuning) {
  // Ball 7 with the default tuning: hi is 1.2 × 200 / 4 = 60 and lo is 60 / 2 = 30.
  const float hi = GetMoneyItemRatio(maxBallId) * 200.0f / tuning.MaxValueDivider;
  const float lo = hi / tuning.MinValueDivider;
  return {lo, hi};
}

int Economy::RoundMoneyItem(float picked, const MoneyTuning& tuning) {
  return std::max(0, TruncateToInt(std::nearbyint(picked * tuning.MoneyUpgradeValue)));
}

int Economy::GetMoneyItemAmount(int maxBallId, const MoneyTuning& tuning) {
  auto [lo, hi] = MoneyItemRange(maxBallId, tuning);
  return RoundMoneyItem(engine::Random::Range(lo, hi), tuning);
}

int Economy::GetFinalReward(int distance, int maxBallId) {
  // A ball that came to rest behind the tee earns nothing rather than a debt.
  const float base = static_cast<float>(std::max(distance, 0)) * 0.6f * 1.35f;
  return std::max(0, TruncateToInt(base * (DataCalManager::Instance().GetReward(maxBallId) + 1.0f)));
}

float Economy::GetKickBallBonus(int maxBallId) {
  return DataCalManager::Instance().GetPowerHit(maxBallId) + 1.0f;
}
