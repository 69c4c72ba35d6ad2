#pragma once
#include <string>

#include "game/shared/Singleton.h"

// The per-level formulas of the economy: upgrade values and prices, ball bonuses, the unlock
// distance of every ball and its label. Stateless; reached through Instance().
class DataCalManager : public Singleton<DataCalManager> {
 public:
  DataCalManager() = default;

  // 1 + 0.1 × (level − 1): the strength, speed and bounciness multipliers.
  float GetPowerValue(int level) const;
  float GetSpeedValue(int level) const;
  float GetElasticForce(int level) const;

  // Price of the next upgrade from `level`: 270 × 1.2^(level − 1), capped at the largest int (any
  // level, 0 and negative ones included, gives a price).
  int GetPowerUpGold(int level) const;
  int GetSpeedUpGold(int level) const;
  int GetElasticUpGold(int level) const;

  // 11 × level: the percentage in the upgrade descriptions, held to the int range.
  int GetPowerPercent(int level) const;
  int GetSpeedPercent(int level) const;
  int GetElasticPercent(int level) const;

  // 0.05 × (level − 1): the kick force bonus, its display, and the kick reward bonus of a ball.
  float GetPowerHit(int level) const;
  float GetPowerShow(int level) const;
  float GetReward(int level) const;

  // Record distance in metres that unlocks ball number `level`.
  int GetUnloclDis(int level) const;
  // Label of that distance: "" for ball 1, otherwise the metres followed by "m".
  std::string GetName(int level) const;

  // A bonus as the reward cup shows it: value × 100 rounded to the nearest int, halves to even.
  static int ShownPercent(float value);

 protected:
  void Init() override {}
};
