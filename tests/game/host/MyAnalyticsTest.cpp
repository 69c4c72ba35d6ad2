/*
 * Drives the game's analytics calls and reads back what reaches a recording host, as lists of
 * title, name and value. Events arrive in two ways: a test calls a MyAnalytics function directly,
 * or it raises the highest ball in the profile, and the hook on that profile turns the new ids
 * into first-win events. The stored highest ball is the shared state: both the stage numbers and
 * the first wins are worked out from it. Tests therefore set the profile first, clear the recorded
 * calls, and only then act and compare.
 */
#include "game/host/MyAnalytics.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/PlayerPrefs.h"
#include "game/host/NullHost.h"
#include "game/progression/PlayerPrefsManager.h"
#include "tests/game/host/BridgeFixture.h"

namespace {

using Triples = std::vector<std::vector<std::string>>;

class MyAnalyticsTest : public BridgeTest {};

struct EventCase {
  const char* label;
  std::function<void()> send;
  // Compared whole, so order and count matter as well as text. An empty list means that the call
  // must send nothing.
  Triples expected;
};

TEST_F(MyAnalyticsTest, EveryEventSendsItsTitleNameAndValue) {
  // Highest unlocked ball 3: the next locked ball is 4, whose unlock distance is 1000.
  PlayerPrefsManager::SetHasBall(3, true);
  // This 6 comes back as the value of the completeAll event that follows each mission's own event.
  PlayerPrefsManager::SetTargetMissionValue(6);
  // The angle rows pin truncation toward zero: -12.7 is sent as -12 and 33.99 as 33, where
  // rounding would give -13 and 34. A free upgrade sends adUpgrade in place of the number, and
  // upgrade index 3 sends nothing, free or not.
  const std::vector<EventCase> cases = {
      {"Level_Start", MyAnalytics::Level_Start, {{"Level", "level_Start", "1000"}}},
      {"level_FirstWin", [] { MyAnalytics::level_FirstWin(5); }, {{"Level", "level_FirstWin", "2000"}}},
      {"NormalAdsOffline", MyAnalytics::NormalAdsOffline, {{"View", "Ads1_show", "offline"}}},
      {"NormalAdsAccount", MyAnalytics::NormalAdsAccount, {{"View", "Ads1_show", "account"}}},
      {"VideoAdsDoubleAccount", MyAnalytics::VideoAdsDoubleAccount, {{"View", "Ads2_show", "account 1000"}}},
      {"VideoAdsDoubleOffline", MyAnalytics::VideoAdsDoubleOffline, {{"View", "Ads2_show", "offline"}}},
      {"VideoAdsUpgradeFree", MyAnalytics::VideoAdsUpgradeFree, {{"View", "Ads2_show", "upgrade"}}},
      {"DoubleResultClick", MyAnalytics::DoubleResultClick, {{"View", "Coins_tap_double", "click"}}},
      {"GuideShowSwing", MyAnalytics::GuideShowSwing, {{"Tutorial", "Turorial_show", "1"}}},
      {"GuideShowClick", MyAnalytics::GuideShowClick, {{"Tutorial", "Turorial_show", "2"}}},
      {"GuideShowUpgrade", MyAnalytics::GuideShowUpgrade, {{"Tutorial", "Turorial_show", "3"}}},
      {"GuideDoneSwing", MyAnalytics::GuideDoneSwing, {{"Tutorial", "Turorial_Complete", "1"}}},
      {"GuideDoneClick", MyAnalytics::GuideDoneClick, {{"Tutorial", "Turorial_Complete", "2"}}},
      {"GuideDoneUpgrade", MyAnalytics::GuideDoneUpgrade, {{"Tutorial", "Turorial_Complete", "3"}}},
      {"UpgradeTap strength", [] { MyAnalytics::UpgradeTap(0, false); }, {{"Upgrade", "strength_tap", "3"}}},
      {"UpgradeTap speed", [] { MyAnalytics::UpgradeTap(1, false); }, {{"Upgrade", "speed_tap", "3"}}},
      {"UpgradeTap bounciness", [] { MyAnalytics::UpgradeTap(2, false); }, {{"Upgrade", "bounciness_tap", "3"}}},
      {"UpgradeTap free", [] { MyAnalytics::UpgradeTap(1, true); }, {{"Upgrade", "speed_tap", "adUpgrade"}}},
      {"UpgradeTap gold income", [] { MyAnalytics::UpgradeTap(3, false); }, {}},
      {"UpgradeTap gold income free", [] { MyAnalytics::UpgradeTap(3, true); }, {}},
      {"MissionComplete",
       [] { MyAnalytics::MissionComplete(11, 2); },
       {{"Mission", "complete11", "2"}, {"Mission", "completeAll", "6"}}},
      {"CharacterSelect", [] { MyAnalytics::CharacterSelect("4"); }, {{"Character", "complete", "4"}}},
      {"ArrowSelect", [] { MyAnalytics::ArrowSelect(2); }, {{"Arrow", "complete", "2"}}},
      {"swing_angle", [] { MyAnalytics::swing_angle(-12.7f); }, {{"Play", "PlayAngle", "-12"}}},
      {"swing_angle positive", [] { MyAnalytics::swing_angle(33.99f); }, {{"Play", "PlayAngle", "33"}}},
      {"ItemToolCal", [] { MyAnalytics::ItemToolCal("Road3", "Point17"); }, {{"ItemTools", "Road3", "Point17"}}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Raising the highest ball to 3 above has already sent first-win events, and each row leaves
    // its own behind. Without this the first comparison would see them too.
    host->calls.clear();
    c.send();
    EXPECT_EQ(host->Analytics(), c.expected);
  }
}

// The current stage is the unlock distance of the ball after the highest one. With ball 1 recorded
// it is that of ball 2, 300; with ball 25 it is that of ball 26, 23500. Ids of zero or below give
// 0.
TEST_F(MyAnalyticsTest, StageNumbers) {
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 0);
  EXPECT_EQ(MyAnalytics::GetStage(), 0) << "no ball recorded: the stage of ball 1";
  PlayerPrefsManager::SetHasBall(1, true);
  EXPECT_EQ(MyAnalytics::GetStage(), 300);
  PlayerPrefsManager::SetHasBall(25, true);
  EXPECT_EQ(MyAnalytics::GetStage(), 23500);
  EXPECT_EQ(MyAnalytics::GetStagelevel(0), 0);
  EXPECT_EQ(MyAnalytics::GetStagelevel(-3), 0);
  EXPECT_EQ(MyAnalytics::GetStagelevel(3), 500);
  EXPECT_EQ(MyAnalytics::GetStagelevel(51), 61500);
  // The next ball after the largest number does not exist: the stage saturates, not wraps.
  engine::PlayerPrefs::SetInt("HasBallMaxID", 2147483647);
  // Adding one to the largest int would overflow, so the next id has to be guarded before it is
  // looked up.
  EXPECT_EQ(MyAnalytics::GetStage(), 2147483647);
}

struct UnlockCase {
  int from, to;
  Triples expected;
};

// A jump sends one event for each id passed, lowest first: from 1 to 4 gives balls 2, 3 and 4, so
// 300, 500 and 1000. Going from nothing to ball 1 alone is silent, yet a jump from nothing to 3
// does include ball 1, with value 0. Setting the same maximum again sends nothing.
TEST_F(MyAnalyticsTest, RaisingTheHighestBallSendsFirstWinForEachNewId) {
  const std::vector<UnlockCase> cases = {
      {0, 1, {}},
      {1,
       4,
       {{"Level", "level_FirstWin", "300"}, {"Level", "level_FirstWin", "500"}, {"Level", "level_FirstWin", "1000"}}},
      {0,
       3,
       {{"Level", "level_FirstWin", "0"}, {"Level", "level_FirstWin", "300"}, {"Level", "level_FirstWin", "500"}}},
      {4, 4, {}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    engine::PlayerPrefs::DeleteAll();
    // Zero leaves the key absent, as in a fresh profile. Writing the preference directly sets the
    // start without going through the setter under test.
    if (c.from > 0) engine::PlayerPrefs::SetInt("HasBallMaxID", c.from);
    host->calls.clear();
    PlayerPrefsManager::SetHasBall(c.to, true);
    EXPECT_EQ(host->Analytics(), c.expected);
  }
}

// Hooking must be repeatable, but it can't rest on a flag that says it was done once: after the
// seam is cleared, the next call has to subscribe again.
TEST_F(MyAnalyticsTest, ASecondHookDoesNotSendTwiceAndMendsAClearedSeam) {
  MyAnalytics::HookProfile();
  PlayerPrefsManager::SetHasBall(2, true);
  EXPECT_EQ(host->Analytics().size(), 2u) << "balls 1 and 2, once each";
  PlayerPrefsManager::onBallFirstWin.Clear();
  MyAnalytics::HookProfile();
  host->calls.clear();
  PlayerPrefsManager::SetHasBall(3, true);
  EXPECT_EQ(host->Analytics(), (Triples{{"Level", "level_FirstWin", "500"}}));
}

struct BucketCase {
  int64_t seconds;
  const char* bucket;
};

// Buckets include their lower bound and leave out the upper. They are 15 seconds wide below 600,
// 30 below 1200 and 60 below 1800: 47 falls in 45-60, 615 in 600-630 and 1799 in 1740-1800. Zero
// seconds gives an empty name.
TEST(FirstPlayBucket, Table) {
  const BucketCase cases[] = {{0, ""},
                              {1, "0-15"},
                              {14, "0-15"},
                              {15, "15-30"},
                              {47, "45-60"},
                              {599, "585-600"},
                              {600, "600-630"},
                              {615, "600-630"},
                              {1199, "1170-1200"},
                              {1200, "1200-1260"},
                              {1799, "1740-1800"},
                              {1800, "30Min+"},
                              {100000, "30Min+"}};
  for (const BucketCase& c : cases) EXPECT_EQ(MyAnalytics::FirstPlayBucket(c.seconds), c.bucket) << c.seconds;
}

TEST_F(MyAnalyticsTest, FirstPlaySendsTheBucketThenTheStageOnce) {
  PlayerPrefsManager::SetHasBall(1, true);
  // The fraction is dropped, so 47.4 seconds count as 47.
  FrameOf(47.4f);
  MyAnalytics::FirstPlay();
  EXPECT_EQ(host->Analytics(), (Triples{{"First", "First_time", "45-60"}, {"First", "First_level", "300"}}));
  EXPECT_FALSE(PlayerPrefsManager::IsFirstPlay());
  host->calls.clear();
  MyAnalytics::FirstPlay();
  EXPECT_TRUE(host->Analytics().empty());
}

// 0.9 seconds truncates to 0, whose bucket is empty, so neither event goes out. The flag falls all
// the same, which is why the call a minute later stays silent.
TEST_F(MyAnalyticsTest, FirstPlayWithinTheFirstSecondClearsTheFlagAndSendsNothingEver) {
  FrameOf(0.9f);
  MyAnalytics::FirstPlay();
  EXPECT_TRUE(host->Analytics().empty());
  EXPECT_FALSE(PlayerPrefsManager::IsFirstPlay());
  FrameOf(60.0f);
  MyAnalytics::FirstPlay();
  EXPECT_TRUE(host->Analytics().empty());
}

// The first-play flag has to fall even when nobody receives the events, so local state doesn't
// depend on a host being there.
TEST_F(MyAnalyticsTest, WithoutAHostTheLogicRunsButNothingIsSent) {
  Platform::SetHost(std::make_unique<NullHost>());
  FrameOf(100.0f);
  MyAnalytics::FirstPlay();
  MyAnalytics::Level_Start();
  EXPECT_FALSE(PlayerPrefsManager::IsFirstPlay());
  EXPECT_EQ(Platform::currentActivity(), nullptr);
}

}  // namespace
