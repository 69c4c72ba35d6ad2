/*
 * Moves mission progress from in-memory counters to the profile and decides when a tier can be
 * claimed. A kick adds to MissionValues, and reset folds those through SaveMissionValue and then
 * clears them; direct saves bypass the counters. The claim check compares GetMissionValue with the
 * target picked by the number of tiers already claimed. That stored stage decides both claimable
 * and finished, and CompleteMission advances it one step at a time.
 */
#include "game/progression/MissionManager.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {

// MissionValues has COUNT entries, so a caller's kind must pass this test before it is used as an
// index.
bool ValidKind(int kind) {
  return kind >= 0 && kind < GameDefine::COUNT;
}

// Added in 64 bits because an int sum could overflow before the clamp is applied.
int SaturatedAdd(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, MissionManager::MaxValue));
}

}  // namespace

void MissionManager::Awake() {
  // Both handlers capture this, so their ids are kept for OnDestroy to remove them; otherwise an
  // event could call into a destroyed object.
  goldHandler_ = PlayerPrefsManager::onGoldIncreased.Add([this] { SaveCoinsMission(); });
  guideHandler_ =
      PlayerPrefsManager::onUpgradeGuideDone.Add([this] { UpdateMissionReminder(GameDefine::COMPLETE_TUTORIAL); });
}

void MissionManager::OnDestroy() {
  PlayerPrefsManager::onGoldIncreased.Remove(goldHandler_);
  PlayerPrefsManager::onUpgradeGuideDone.Remove(guideHandler_);
}

void MissionManager::UpdateMissionValue(int missiontype, int value) {
  if (!ValidKind(missiontype)) {
    engine::Log::Warn(fmt::format("UpdateMissionValue: mission kind {} is out of range", missiontype));
    return;
  }
  MissionValues[missiontype] = SaturatedAdd(MissionValues[missiontype], value);
}

void MissionManager::SaveMissionValue(int missiontype, int value) {
  if (!ValidKind(missiontype)) {
    engine::Log::Warn(fmt::format("SaveMissionValue: mission kind {} is out of range", missiontype));
    return;
  }
  const int stored = PlayerPrefsManager::GetMissionValue(missiontype);
  // A best value, not a sum: with 5 stored, an incoming 3 leaves 5 here, while another kind would
  // go to 8.
  if (missiontype == GameDefine::ONCE_HIT_TRAMP) {
    if (value > stored) PlayerPrefsManager::SetMissionValue(missiontype, value);
  } else {
    PlayerPrefsManager::SetMissionValue(missiontype, SaturatedAdd(stored, value));
  }
  UpdateMissionReminder(missiontype);
}

void MissionManager::SaveCoinsMission() {
  // While a tier waits to be claimed, the stored value stands still. Otherwise it can only rise:
  // with 300 stored, a balance of 500 is written, and a later drop to 200 changes nothing.
  if (CheckMissionIsComplete(GameDefine::COLLECT_COINS)) return;
  const int64_t gold = PlayerPrefsManager::Gold();
  if (PlayerPrefsManager::GetMissionValue(GameDefine::COLLECT_COINS) < gold) {
    PlayerPrefsManager::SetMissionValue(GameDefine::COLLECT_COINS, static_cast<int>(std::min<int64_t>(gold, MaxValue)));
    UpdateMissionReminder(GameDefine::COLLECT_COINS);
  }
}

// Leaves the counters as they are, so a second call without the clearing in reset would add the
// summed kinds again.
void MissionManager::SaveMissionValue() {
  for (int kind = 0; kind < GameDefine::COUNT; ++kind)
    if (MissionValues[kind] != 0 && !CheckMissionIsComplete(kind)) SaveMissionValue(kind, MissionValues[kind]);
}

void MissionManager::reset() {
  SaveMissionValue();
  MissionValues.fill(0);
}

int MissionManager::GetMissionValue(int curtype) const {
  switch (curtype) {
    case GameDefine::UPGRADE_BOUNCINES_TIMES: return PlayerPrefsManager::Elasticity_Level();
    case GameDefine::UPGRADE_SPEED_TIMES: return PlayerPrefsManager::Speed_Level();
    case GameDefine::UPGRADE_STRENGTH_TIMES: return PlayerPrefsManager::Stength_Level();
    case GameDefine::LEVEL_UP_TIMES: return PlayerPrefsManager::GetBallMaxID();
    // Guide_Upgrade reads true until the tutorial is done, so this value goes from 0 to 1.
    case GameDefine::COMPLETE_TUTORIAL: return PlayerPrefsManager::Guide_Upgrade() ? 0 : 1;
    default: return PlayerPrefsManager::GetMissionValue(curtype);
  }
}

int MissionManager::GetMissionState(int curtype) const {
  // A hand-edited negative stage counts as none claimed.
  return std::max(PlayerPrefsManager::GetMissionState(curtype), 0);
}

// The mission list keeps ownership of the returned row; callers only borrow the pointer.
const MissionData* MissionManager::FindMission(int missiontype) {
  for (const auto& mission : DataManager::GetMissionDataList())
    if (mission->Type == missiontype) return mission.get();
  return nullptr;
}

bool MissionManager::CheckMissionIsComplete(int missiontype) const {
  return CheckMissionIsComplete(FindMission(missiontype));
}

bool MissionManager::CheckMissionIsComplete(const MissionData* curmission) const {
  if (!curmission) return false;
  const int state = GetMissionState(curmission->Type);
  // A row with fewer targets or rewards than tiers cannot be claimed past its last one.
  if (state >= curmission->TierCount()) return false;
  // The count of claimed tiers is also the index of the next one: state 2 with targets 10, 50 and
  // 100 compares against 100. TierCount never exceeds the number of targets, so the check above
  // keeps the index in range.
  return GetMissionValue(curmission->Type) >= curmission->GetTarget()[static_cast<std::size_t>(state)];
}

bool MissionManager::CheckMissionIsFinish(const MissionData* curmission) const {
  if (!curmission) return false;
  // A row without playable tiers counts as finished from the start, since 0 >= 0.
  return GetMissionState(curmission->Type) >= curmission->TierCount();
}

bool MissionManager::IsHaveMissionComplete() const {
  for (const auto& mission : DataManager::GetMissionDataList())
    if (CheckMissionIsComplete(mission.get())) return true;
  return false;
}

bool MissionManager::CompleteMission(const MissionData* curmission, int value) {
  if (!CheckMissionIsComplete(curmission)) {
    engine::Log::Warn(fmt::format("CompleteMission: mission {} has no claimable tier",
                                  curmission ? curmission->ID : std::string("(none)")));
    return false;
  }
  // Only the next tier: a press made for a tier that has been claimed since (a second tap on a
  // line that has not refreshed) must not record, or pay, it again.
  if (value != GetMissionState(curmission->Type) + 1) {
    engine::Log::Warn(fmt::format("CompleteMission: mission {} is at tier {}, not {}", curmission->ID,
                                  GetMissionState(curmission->Type), value - 1));
    return false;
  }
  // The new stage is stored before the events are raised, so a handler that queries the manager
  // already sees this tier as claimed.
  PlayerPrefsManager::SetMissionState(curmission->Type, value);
  PlayerPrefsManager::SetTargetMissionValue(1);
  if (!onMissionComplete.Empty()) onMissionComplete.Invoke(*curmission, value);
  if (!onPlayMissionAnima.Empty()) onPlayMissionAnima.Invoke();
  return true;
}

void MissionManager::UpdateMissionReminder(int missiontype) {
  if (CheckMissionIsComplete(missiontype) && !onMissionReminder.Empty()) onMissionReminder.Invoke(true);
}
