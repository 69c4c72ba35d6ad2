#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/progression/DataReader.h"
#include "game/shared/GameDefine.h"

// One mission of the "MissionData" table: a kind of event counted over many kicks, with tiers.
struct MissionData {
  std::string ID;           // mission id
  std::string Name;         // one name per tier, "#"-separated
  int Type = 0;             // the MISSIONTYPE number this mission counts
  std::string Desc;         // description format; "{0}" is the tier's target; "one|many" gives the
                            // text for a target of 1 before the bar
  int Stars = 0;            // number of tiers
  std::string Target;       // target of each tier, "#"-separated integers
  int RewardType = 1;       // kind of reward
  std::string RewardValue;  // gold of each tier, "#"-separated integers
  int Sort = 0;             // position in the mission list, ascending

  GameDefine::MISSIONTYPE MissionType() const { return static_cast<GameDefine::MISSIONTYPE>(Type); }
  // The tier names; GetName(index) gives one, the last for an index past the end ("" when none).
  const std::vector<std::string>& GetName() const;
  std::string GetName(int index) const;
  const std::vector<int>& GetTarget() const;
  const std::vector<int>& GetRewardValue() const;
  // The tiers that can be played: Stars, or fewer when the row lists fewer targets or rewards.
  int TierCount() const;
  // The description for a tier's target: "Smash 10 cars", "Collect your offline gold once".
  // Targets from 1,000 up are written with thousands separators.
  std::string GetDesc(int target) const;

  static std::span<const FieldInfo<MissionData>> Fields();
  static constexpr const char* RecordName = "MissionData";

 private:
  mutable std::optional<std::vector<std::string>> mName;
  mutable std::optional<std::vector<int>> mTarget, mRewardValue;
};
