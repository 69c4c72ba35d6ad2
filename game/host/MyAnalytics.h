#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Every analytics event the game sends: a title, one parameter name and one value, sent through
// Platform::AnalyticsLogEventMap. The game calls the named method at its moment; none builds event
// strings itself. Without a host each method still runs its logic (the first-play flag included),
// but nothing is sent.
class MyAnalytics {
 public:
  static constexpr const char* TYPE_LEVEL = "Level";
  static constexpr const char* TYPE_VIEW = "View";
  static constexpr const char* TYPE_TUTORIAL = "Tutorial";
  static constexpr const char* TYPE_UPGRADE = "Upgrade";
  static constexpr const char* TYPE_MISSION = "Mission";
  static constexpr const char* TYPE_CHARACTER = "Character";
  static constexpr const char* TYPE_FIRST = "First";

  // The unlock distance of the next ball still locked (0 when that id is below 1).
  static int GetStage();
  // The unlock distance of ball `level` (0 when level <= 0).
  static int GetStagelevel(int level);

  static void Level_Start();
  static void level_FirstWin(int level);
  // The first time after installation the game loses focus or quits: how long it ran, as a time
  // bucket, then the stage. Clears the profile's first-play flag either way.
  static void FirstPlay();
  // The bucket text for this many whole seconds: "45-60", "600-630", "30Min+"; empty below 1.
  static std::string FirstPlayBucket(int64_t seconds);

  static void NormalAdsOffline();
  static void NormalAdsAccount();
  static void VideoAdsDoubleAccount();
  static void VideoAdsDoubleOffline();
  static void VideoAdsUpgradeFree();
  static void DoubleResultClick();

  static void GuideShowSwing();
  static void GuideShowClick();
  static void GuideShowUpgrade();
  static void GuideDoneSwing();
  static void GuideDoneClick();
  static void GuideDoneUpgrade();

  // An upgrade bought (or taken free for a video, `adupgrade`): type 0 strength, 1 speed,
  // 2 bounciness; other types send nothing.
  static void UpgradeTap(int upgradetype, bool adupgrade);
  // A mission stage claimed: the mission's type number and the stage just reached.
  static void MissionComplete(int missionType, int value);
  // A newly unlocked character (by its ID text) or arrow selected for the first time.
  static void CharacterSelect(std::string_view id);
  static void ArrowSelect(int index);
  // The swing arrow's yaw at a kick tap, in degrees (truncated toward zero).
  static void swing_angle(float angle);
  // The ball took a ground coin or bouncer: the road piece's name and the spawn point's name.
  static void ItemToolCal(std::string_view roadname, std::string_view pointname);

  // Hooks the profile's ball-unlock seam to level_FirstWin; each call replaces the previous hook.
  static void HookProfile();
};
