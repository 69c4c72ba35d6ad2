/*
 * Turns moments of the game into analytics events of a title, a name and a value. Events leave
 * through the two Send overloads, which make text of numbers and pass everything to
 * Platform::AnalyticsLogEventMap. Several events carry the stage, an unlock distance that is
 * looked up in DataCalManager from the profile's highest ball. FirstPlay uses up a flag in the
 * profile, so it reports once. HookProfile ties the profile's first-win signal to level_FirstWin
 * and keeps its hook id in the runtime's state, so that it can be called again.
 */
#include "game/host/MyAnalytics.h"

#include <climits>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/RuntimeState.h"
#include "game/host/Platform.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {
void Send(std::string_view title, std::string_view name, std::string_view value) {
  Platform::AnalyticsLogEventMap(title, name, value);
}
// Chosen for whole-number values, while string literals go to the overload above, so callers need
// not convert numbers themselves.
void Send(std::string_view title, std::string_view name, int64_t value) {
  Platform::AnalyticsLogEventMap(title, name, std::to_string(value));
}
}  // namespace

int MyAnalytics::GetStage() {
  const int highest = PlayerPrefsManager::GetBallMaxID();
  // Both ends are handled before the + 1 below: a negative id gives 0, and INT_MAX is passed on as
  // it is because adding 1 would overflow. Otherwise a highest ball of 4 gives the distance of
  // ball 5.
  if (highest < 0 || highest == INT_MAX) return highest < 0 ? 0 : DataCalManager::Instance().GetUnloclDis(INT_MAX);
  return DataCalManager::Instance().GetUnloclDis(highest + 1);
}

int MyAnalytics::GetStagelevel(int level) {
  return level <= 0 ? 0 : DataCalManager::Instance().GetUnloclDis(level);
}

void MyAnalytics::Level_Start() {
  Send(TYPE_LEVEL, "level_Start", GetStage());
}

void MyAnalytics::level_FirstWin(int level) {
  Send(TYPE_LEVEL, "level_FirstWin", GetStagelevel(level));
}

// Buckets widen with time: 15 seconds wide below 600, 30 below 1200 and 60 below 1800. Integer
// division finds the lower edge: 47 gives "45-60", 634 gives 600 + 34 / 30 * 30 = 630 and so
// "630-660", and 1275 gives "1260-1320". A value on an edge opens the higher bucket, so 60 gives
// "60-75".
std::string MyAnalytics::FirstPlayBucket(int64_t a) {
  if (a < 1) return "";
  if (a >= 1800) return "30Min+";
  int64_t lo = 0, step = 0;
  if (a < 600) {
    step = 15;
    lo = a / step * step;
  } else if (a < 1200) {
    step = 30;
    lo = 600 + (a - 600) / step * step;
  } else {
    step = 60;
    lo = 1200 + (a - 1200) / step * step;
  }
  return std::to_string(lo) + "-" + std::to_string(lo + step);
}

void MyAnalytics::FirstPlay() {
  if (!PlayerPrefsManager::IsFirstPlay()) return;
  // Cleared before the time is looked at, so a first run of less than a second uses up the flag
  // and sends nothing.
  PlayerPrefsManager::SetIsFirstPlay(false);
  const auto seconds = static_cast<int64_t>(std::floor(engine::Time::RealtimeSinceStartup()));
  if (seconds < 1) return;
  Send(TYPE_FIRST, "First_time", FirstPlayBucket(seconds));
  Send(TYPE_FIRST, "First_level", GetStage());
}

void MyAnalytics::NormalAdsOffline() {
  Send(TYPE_VIEW, "Ads1_show", "offline");
}
void MyAnalytics::NormalAdsAccount() {
  Send(TYPE_VIEW, "Ads1_show", "account");
}
void MyAnalytics::VideoAdsDoubleAccount() {
  Send(TYPE_VIEW, "Ads2_show", "account " + std::to_string(GetStage()));
}
void MyAnalytics::VideoAdsDoubleOffline() {
  Send(TYPE_VIEW, "Ads2_show", "offline");
}
void MyAnalytics::VideoAdsUpgradeFree() {
  Send(TYPE_VIEW, "Ads2_show", "upgrade");
}
void MyAnalytics::DoubleResultClick() {
  Send(TYPE_VIEW, "Coins_tap_double", "click");
}

void MyAnalytics::GuideShowSwing() {
  Send(TYPE_TUTORIAL, "Turorial_show", "1");
}
void MyAnalytics::GuideShowClick() {
  Send(TYPE_TUTORIAL, "Turorial_show", "2");
}
void MyAnalytics::GuideShowUpgrade() {
  Send(TYPE_TUTORIAL, "Turorial_show", "3");
}
void MyAnalytics::GuideDoneSwing() {
  Send(TYPE_TUTORIAL, "Turorial_Complete", "1");
}
void MyAnalytics::GuideDoneClick() {
  Send(TYPE_TUTORIAL, "Turorial_Complete", "2");
}
void MyAnalytics::GuideDoneUpgrade() {
  Send(TYPE_TUTORIAL, "Turorial_Complete", "3");
}

void MyAnalytics::UpgradeTap(int upgradetype, bool adupgrade) {
  const char* name = nullptr;
  switch (upgradetype) {
    case 0: name = "strength_tap"; break;
    case 1: name = "speed_tap"; break;
    case 2: name = "bounciness_tap"; break;
    default: return;
  }
  // The same event name carries two kinds of value: the word "adUpgrade" for a free upgrade, or
  // the highest ball id for a bought one.
  if (adupgrade)
    Send(TYPE_UPGRADE, name, "adUpgrade");
  else
    Send(TYPE_UPGRADE, name, PlayerPrefsManager::GetBallMaxID());
}

void MyAnalytics::MissionComplete(int missionType, int value) {
  // The type number becomes part of the event name, so type 2 is sent as "complete2"; the second
  // event then gives the profile's overall mission value.
  Send(TYPE_MISSION, "complete" + std::to_string(missionType), value);
  Send(TYPE_MISSION, "completeAll", PlayerPrefsManager::GetTargetMissionVlue());
}

void MyAnalytics::CharacterSelect(std::string_view id) {
  Send(TYPE_CHARACTER, "complete", id);
}
void MyAnalytics::ArrowSelect(int index) {
  Send("Arrow", "complete", index);
}
void MyAnalytics::swing_angle(float angle) {
  // An angle that is not a number reads as 0 rather than an undefined conversion.
  Send("Play", "PlayAngle", std::isfinite(angle) ? static_cast<int64_t>(std::trunc(angle)) : 0);
}
void MyAnalytics::ItemToolCal(std::string_view roadname, std::string_view pointname) {
  Send("ItemTools", roadname, pointname);
}

namespace {
// The hook set into the current runtime's profile seam.
struct AnalyticsHooks {
  int unlockHook = 0;
};
}  // namespace

void MyAnalytics::HookProfile() {
  // A reference into the runtime's state, so the id assigned below is still there at the next
  // call.
  int& unlockHook = engine::RuntimeState<AnalyticsHooks>().unlockHook;
  // The old hook goes first; otherwise a second call would leave two hooks and each first win
  // would be sent twice.
  PlayerPrefsManager::onBallFirstWin.Remove(unlockHook);
  unlockHook = PlayerPrefsManager::onBallFirstWin.Add([](int level) { level_FirstWin(level); });
}
