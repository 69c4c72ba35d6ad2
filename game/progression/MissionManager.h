#pragma once
#include <array>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/progression/MissionData.h"
#include "game/shared/GameDefine.h"

// Counts mission events. Per-kick kinds are counted in memory during a kick (UpdateMissionValue)
// and folded into the profile when the kick's payout is done (reset); direct kinds are written at
// once (SaveMissionValue); derived kinds are read from the profile. Answers whether a mission's next
// tier can be claimed or the mission is finished, and records claims.
//
// Lives on the game controller's object. While it exists it tracks the collect-coins mission on
// every gold gain and refreshes the tutorial mission's reminder when the upgrade tutorial ends
// (it hooks PlayerPrefsManager's onGoldIncreased and onUpgradeGuideDone itself).
//
// Events the classes above subscribe to (each may be empty):
//   onMissionReminder(true)   a tier became claimable: the mission screen's reminder badge
//                             (UI_Mission.SetMissionReminder). Never raised with false.
//   onMissionComplete(m, v)   tier v of mission m was claimed: the analytics' MissionComplete.
//   onPlayMissionAnima()      after a claim: the kicker's celebration (PlayerAnimator.PlayMissionAnima).
class MissionManager : public engine::Component {
 public:
  static constexpr int MaxValue = 2147483647;

  // The counters of the current kick, by MISSIONTYPE.
  std::array<int, GameDefine::COUNT> MissionValues{};

  engine::Event<bool> onMissionReminder;
  engine::Event<const MissionData&, int> onMissionComplete;
  engine::Event<> onPlayMissionAnima;

  // Adds `value` to this kick's counter of the kind.
  void UpdateMissionValue(int missiontype, int value);
  // Writes `value` into the stored value at once (the best value for ONCE_HIT_TRAMP, else a sum
  // capped at MaxValue), then refreshes the reminder.
  void SaveMissionValue(int missiontype, int value);
  // Tracks the highest gold balance for COLLECT_COINS (unless that mission waits to be claimed).
  void SaveCoinsMission();
  // Folds this kick's counters into the stored values; a counter whose mission waits to be
  // claimed is dropped.
  void SaveMissionValue();
  // Folds, then clears the counters.
  void reset();

  // The value of a kind: derived from the profile for the upgrade levels, the highest ball and the
  // tutorial; stored for every other kind.
  int GetMissionValue(int curtype) const;
  // Tiers of the kind's mission already claimed (a negative stored stage reads 0).
  int GetMissionState(int curtype) const;

  // The kind's first mission (by list order), or nullptr.
  static const MissionData* FindMission(int missiontype);
  // Claimable: the next tier's target is reached. False for no mission.
  bool CheckMissionIsComplete(int missiontype) const;
  bool CheckMissionIsComplete(const MissionData* curmission) const;
  // Finished: every tier claimed (every tier the row can play, MissionData::TierCount). False
  // for no mission.
  bool CheckMissionIsFinish(const MissionData* curmission) const;
  bool IsHaveMissionComplete() const;

  // Records the claim of tier `value` (state + 1) of a claimable mission: stores the state, adds a
  // star, raises onMissionComplete and onPlayMissionAnima. False, changing nothing, when the
  // mission is not claimable (a second press, or no mission) or `value` is not state + 1; the
  // caller pays the reward only on true.
  bool CompleteMission(const MissionData* curmission, int value);
  // Switches the reminder badge on when the kind's mission is claimable.
  void UpdateMissionReminder(int missiontype);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int goldHandler_ = 0;
  int guideHandler_ = 0;
};
