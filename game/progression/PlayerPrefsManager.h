#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/RuntimeState.h"

// The single owner of the player's persisted state, over the engine's preference store. Every
// persistent value of the game passes through here, with its key, type, default and encoding:
// booleans are ints that read true only when they hold 1; 64-bit values (gold, time stamps) are
// strings holding the decimal text of the number.
//
// Seams for the classes that react to profile changes (each may be empty):
//   onBallFirstWin(id)      a ball id was newly unlocked; raised once per id from the old highest + 1
//                           to the new highest, only when the new highest is 2 or more. The
//                           analytics hook their level_FirstWin event here.
//   onGoldIncreased()       gold was set higher than the value last read or written. Every
//                           MissionManager hooks itself here to track the collect-coins mission.
//   onUpgradeGuideDone()    Guide_Upgrade was set to false (the upgrade tutorial is over). The host
//                           bridge hooks its banner (ShowFeatureView) here; every MissionManager
//                           hooks the COMPLETE_TUTORIAL reminder.
//
// The static fields (the seams included) hold the current runtime's values: a hook added in one
// runtime is gone with it.
class PlayerPrefsManager {
 public:
  struct Statics {
    int RateCount = 15;
    engine::Event<int> onBallFirstWin;
    engine::Event<> onGoldIncreased;
    engine::Event<> onUpgradeGuideDone;
    int64_t goldLong = 0;
    int ArrowValue = 1;
    // Keys whose unreadable text has been logged.
    std::set<std::string, std::less<>> reportedKeys;
  };

  // The rating prompt's interval, the default of "RateCount".
  static inline engine::RuntimeField<&Statics::RateCount> RateCount;
  // The default of "CurFreeUpgradeTime": kick cycles between two free-upgrade offers.
  static constexpr int MaxUpgradeTimes = 11;
  static constexpr const char* LastBallName = "HasLastBall70";

  static inline engine::RuntimeField<&Statics::onBallFirstWin> onBallFirstWin;
  static inline engine::RuntimeField<&Statics::onGoldIncreased> onGoldIncreased;
  static inline engine::RuntimeField<&Statics::onUpgradeGuideDone> onUpgradeGuideDone;

  // Opens "profile.db" in the profile folder (engine::Paths::ProfileDir() unless given) and reads
  // its stored numbers into their ranges.
  static bool OpenProfile();
  static bool OpenProfile(const std::filesystem::path& dir);
  // Puts every stored number the game reads into the range an honest profile stays in (levels
  // 1-1000, the ball in play one of the table's unlocked balls, gold and time stamps from 0, ...),
  // with a log line for each value changed; a value that cannot be read (a 64-bit key that is not
  // a number, a key of another type) becomes its default after the profile is kept as
  // "profile.db.unreadable-<unix time>". OpenProfile runs it.
  static void ReadStoredValuesIntoRange();

  // Gold, stored as decimal text under "GoldLong" (moving the old int "Gold" over on first read).
  static int64_t Gold();
  // Sets the gold and reports the change on the event stream as a "gold" event with this source
  // ("kick", "double", "offline", "pickup", "mission", "upgrade", ...).
  static void SetGold(int64_t value, std::string_view source = "other");
  // Adds `delta` (negative to spend) and reports it like SetGold.
  static void AddGold(int64_t delta, std::string_view source = "other");

  // Upgrade levels, each from 1.
  static int Stength_Level();
  static void SetStength_Level(int value);
  static int Speed_Level();
  static void SetSpeed_Level(int value);
  static int Elasticity_Level();
  static void SetElasticity_Level(int value);
  static int Gold_Level();
  static void SetGold_Level(int value);
  // Speed + bounciness + strength levels (the gold-income level is not part of it).
  static int All_Level();

  // Record distance along the road and the sideways position and height of its landing point.
  static int MaxDistance();
  static void SetMaxDistance(int value);
  static float MaxDistanceX();
  static void SetMaxDistanceX(float value);
  static float MaxDistanceY();
  static void SetMaxDistanceY(float value);
  // The record landing point (MaxDistanceX, MaxDistanceY, MaxDistance).
  static engine::Vec3 GetMaxDistancePos();

  // Highest unlocked ball number; balls 1 to it are unlocked. Falls back to the per-ball flags of
  // earlier versions when nothing is stored.
  static int GetBallMaxID();
  static bool GetHasBall(int ballId);
  // Raises the highest unlocked number to ballId (never lowers it, legacy flags included);
  // `hasBall` is not looked at.
  static void SetHasBall(int ballId, bool hasBall);

  static int CurBall();
  static void SetCurBall(int value);
  // The chosen character's index; one outside the eight characters reads (and is stored) as 0,
  // with one log line.
  static int GetCurCharacter();
  static void SetCurCharacter(int value);
  // 0 locked, 1 unlocked and not yet taken, 2 owned; "1", the first character, is always owned.
  // Any other stored value reads (and is stored) as 0, with one log line.
  static int GetCharacterState(std::string_view id);
  static void SetCharacterState(std::string_view id, int value);

  // The chosen arrow skin's index; one outside the six skins reads (and is stored) as 0, with one
  // log line.
  static int GetCurArrow();
  static void SetCurArrow(int value);
  // Bit i set: arrow skin i has been seen.
  static int GetArrowValue();
  static bool IsNewArrow(int index);
  // True when some unlocked arrow skin has not been seen yet.
  static bool IsHaveNewArrow();
  static void SetArrowValue(int index);

  // Mission progress by MISSIONTYPE number.
  static int GetMissionValue(int id);
  static void SetMissionValue(int id, int value);
  static int GetMissionState(int id);
  static void SetMissionState(int id, int value);
  // Total of mission stages claimed; SetTargetMissionValue adds to it.
  static int GetTargetMissionVlue();
  static void SetTargetMissionValue(int add);

  static int CurFreeUpgradeTime();
  static void SetCurFreeUpgradeTime(int value);
  // Host time in seconds when the player was last counted as present; 0 = never.
  static int64_t LastOfflineTime();
  static void SetLastOfflineTime(int64_t value);

  static bool Guide_Swing();
  static void SetGuide_Swing(bool value);
  static bool Guide_Click_Reward();
  static void SetGuide_Click_Reward(bool value);
  static bool Guide_Upgrade();
  // Clearing it raises onUpgradeGuideDone.
  static void SetGuide_Upgrade(bool value);

  static bool IsNotificationOn();
  static void SetIsNotificationOn(bool value);
  static bool IsBGMOn();
  static void SetIsBGMOn(bool value);
  static bool IsSounEffectOn();
  static void SetIsSounEffectOn(bool value);

  static bool HasRate();
  static void SetHasRate(bool value);
  static int GetRateCount();
  static void SetRateCount(int value);

  static bool HasInit();
  static void SetHasInit(bool value);
  static bool CheckIsNewUser();
  static bool HasLastBallClick();
  static void SetHasLastBallClick(bool value);
  // The first-play analytics event is still to be sent. Setting it always clears it.
  static bool IsFirstPlay();
  static void SetIsFirstPlay(bool value);

  // The daily bonus keys, written by the host bridge.
  static int BonusCount();
  static void SetBonusCount(int value);
  static int64_t BonusTime();
  static void SetBonusTime(int64_t value);

  // Generic helpers in the store's encodings. GetLong returns the default for a missing or empty
  // key, and for text that is not a 64-bit number (logging the key once per runtime).
  static bool GetBool(std::string_view name, bool defaultValue);
  static void SetBool(std::string_view name, bool value);
  static int64_t GetLong(std::string_view name, int64_t defaultValue);
  static void SetLong(std::string_view name, int64_t value);

  // First-run set-up (ball 1, 300 gold), done once per profile; saves the store. A profile of an
  // earlier version keeps its gold and balls.
  static void InitatePlayerPrefs();

 private:
  static inline engine::RuntimeField<&Statics::goldLong> goldLong;
  static inline engine::RuntimeField<&Statics::ArrowValue> ArrowValue;
};
