#include "game/progression/DataCalManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

float LevelMultiplier(int level) {
  return 1.0f + 0.1f * static_cast<float>(level - 1);
}
float BallBonus(int level) {
  return 0.05f * static_cast<float>(level - 1);
}

int UpgradePrice(int level) {
  // level − 1 in float: a damaged profile's most negative level must not overflow.
  const float x = std::pow(1.2f, static_cast<float>(level) - 1.0f) * 270.0f;
  // 2^31 itself does not fit an int either, so the cap starts there.
  if (!(x < 2147483648.0f)) return INT_MAX;
  return static_cast<int>(x);
}

// 11 × level in 64 bits, held to the int range (a hand-edited level of billions must not wrap).
int DescriptionPercent(int level) {
  return static_cast<int>(std::clamp<int64_t>(11 * static_cast<int64_t>(level), INT_MIN, INT_MAX));
}

// Unlock distance in 64 bits. Balls 1-3 are fixed, 4-25 add 1000 m each, and from 26 on every
// block of 25 balls adds a step 500 m longer than the block before (1500 m for 26-50, ...).
int64_t UnlockDistance(int64_t level) {
  if (level == 1) return 0;
  if (level == 2) return 300;
  if (level == 3) return 500;
  if (level <= 25) return 1000 * level - 3000;
  const int64_t r = level % 25;
  const int64_t q = level / 25;
  const int64_t a = r == 0 ? q - 1 : q;
  const int64_t k = r == 0 ? 25 : r;
  if (a > 1000000) return INT64_MAX;  // far beyond any int, and beyond 64-bit arithmetic below
  // Distance of ball 25a: 22000 + 25 × sum over blocks j = 1 .. a−1 of (500 j + 1000).
  const int64_t block = 22000 + 25 * (250 * (a - 1) * a + 1000 * (a - 1));
  return block + (500 * a + 1000) * k;
}

}  // namespace

float DataCalManager::GetPowerValue(int level) const {
  return LevelMultiplier(level);
}
float DataCalManager::GetSpeedValue(int level) const {
  return LevelMultiplier(level);
}
float DataCalManager::GetElasticForce(int level) const {
  return LevelMultiplier(level);
}

int DataCalManager::GetPowerUpGold(int level) const {
  return UpgradePrice(level);
}
int DataCalManager::GetSpeedUpGold(int level) const {
  return UpgradePrice(level);
}
int DataCalManager::GetElasticUpGold(int level) const {
  return UpgradePrice(level);
}

int DataCalManager::GetPowerPercent(int level) const {
  return DescriptionPercent(level);
}
int DataCalManager::GetSpeedPercent(int level) const {
  return DescriptionPercent(level);
}
int DataCalManager::GetElasticPercent(int level) const {
  return DescriptionPercent(level);
}

float DataCalManager::GetPowerHit(int level) const {
  return BallBonus(level);
}
float DataCalManager::GetPowerShow(int level) const {
  return BallBonus(level);
}
float DataCalManager::GetReward(int level) const {
  return BallBonus(level);
}

int DataCalManager::GetUnloclDis(int level) const {
  return static_cast<int>(std::clamp<int64_t>(UnlockDistance(level), INT_MIN, INT_MAX));
}

std::string DataCalManager::GetName(int level) const {
  if (level == 1) return "";
  if (level == 2) return "300m";
  if (level == 3) return "500m";
  return std::to_string(GetUnloclDis(level)) + "m";
}

int DataCalManager::ShownPercent(float value) {
  return static_cast<int>(std::nearbyint(value * 100.0f));
}
