/*
 * Tests the bridge between the game and its host in both directions, against a host that records
 * calls and gives prepared answers. Calls from the game go out at once as a method name with
 * arguments, while callbacks from the host are queued and reach the bridge object at the start of
 * the next frame. For that reason tests post first, then run a frame, then look. The rest covers
 * the bridge's own life as a single object, the launch splash it polls each frame, the daily bonus
 * kept in preferences against a pinned clock, and screenshots taken at the end of a frame.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/DateTime.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "game/host/NullHost.h"
#include "game/progression/PlayerPrefsManager.h"
#include "tests/game/host/BridgeFixture.h"

using engine::HostArg;

namespace {

struct CallCase {
  const char* label;
  std::function<void()> call;
  const char* method;
  // Compared by type as well as value, so the table spells out std::string and int32_t to match
  // what the bridge passes.
  std::vector<HostArg> args;
};

// Each row must lead to exactly one host call. ShowFeatureView makes two and has its own test
// below.
TEST_F(BridgeTest, EveryOperationCallsItsHostMethodWithItsArguments) {
  Platform* bridge = Platform::Instance();
  const std::vector<CallCase> cases = {
      {"SetCanShowFeatureView", [] { Platform::SetCanShowFeatureView(false); }, "setCanShowBanner", {false}},
      {"HideFeatureView", [] { Platform::HideFeatureView(); }, "internalHideAdsBanner", {}},
      {"IsShowInterstitialAdsReady",
       [] { Platform::IsShowInterstitialAdsReady(); },
       "internalShowInterstitialAdsReady",
       {}},
      {"ShowAdsInterstitial", [] { Platform::ShowAdsInterstitial(); }, "internalShowAdsInterstitial", {}},
      {"IsVideoAdsReady", [bridge] { bridge->IsVideoAdsReady(); }, "internalIsVideoAdsReady", {}},
      {"ShowVideoAds", [bridge] { bridge->ShowVideoAds(); }, "internalShowVideoAds", {}},
      {"GetTimeLeft", [] { Platform::GetTimeLeft(); }, "internalGetTimeLeft", {}},
      {"HideFakeLoading", [] { Platform::HideFakeLoading(); }, "internalHideFakeLoading", {}},
      {"Rating", [] { Platform::Rating(); }, "internalRating", {}},
      {"AnalyticsLogEvent", [] { Platform::AnalyticsLogEvent("Boot"); }, "analyticsLogEvent", {std::string("Boot")}},
      {"AnalyticsLogEventMap",
       [] { Platform::AnalyticsLogEventMap("View", "Ads1_show", "account"); },
       "analyticsLogEventMap",
       {std::string("View"), std::string("Ads1_show"), std::string("account")}},
      {"GetPhoneModel", [] { Platform::GetPhoneModel(); }, "getModel", {}},
      {"GetPhoneMemory", [] { Platform::GetPhoneMemory(); }, "getPhoneMemory", {}},
      {"GetAPILevel", [] { Platform::GetAPILevel(); }, "getAPILevel", {}},
      {"ShareImage",
       [] { Platform::ShareImage("/data/1.png", "look", 7); },
       "shareImage",
       {std::string("/data/1.png"), std::string("look"), int32_t{7}}},
      {"ToastLong", [] { Platform::ToastLong("long"); }, "showToastLong", {std::string("long")}},
      {"ToastShort", [] { Platform::ToastShort("short"); }, "showToastShort", {std::string("short")}},
      {"SetNotificationStatus", [] { Platform::SetNotificationStatus(true); }, "setNotificationStatus", {true}},
      {"IsNotificationOn", [] { Platform::IsNotificationOn(); }, "isNotificationOn", {}},
      {"SetNotificationAlarm",
       [] { Platform::SetNotificationAlarm(true, 0, 9); },
       "setNotificationAlarm",
       {true, int32_t{0}, int32_t{9}}},
      {"ClearNotification", [] { Platform::ClearNotification(); }, "ClearNotification", {}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.label);
    host->calls.clear();
    c.call();
    // Fatal on purpose: the next lines index the first call, which would be out of range if
    // nothing had been recorded.
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].method, c.method);
    EXPECT_EQ(host->calls[0].args, c.args);
  }
}

// The order is part of the contract: permission is given first, then the banner is asked for.
TEST_F(BridgeTest, ShowFeatureViewPermitsTheBannerThenShowsIt) {
  Platform::ShowFeatureView();
  ASSERT_EQ(host->calls.size(), 2u);
  EXPECT_EQ(host->calls[0].method, "setCanShowBanner");
  EXPECT_EQ(host->calls[0].args, std::vector<HostArg>{true});
  EXPECT_EQ(host->calls[1].method, "internalShowAdsBanner");
}

// The answers are chosen to differ from the defaults used without a host, such as 0 against 20 for
// the API level and 250 against -1 for the time left. A query that ignored the host would
// therefore fail here.
TEST_F(BridgeTest, QueriesReturnWhatTheHostAnswers) {
  host->answers["internalShowInterstitialAdsReady"] = true;
  host->answers["internalIsVideoAdsReady"] = true;
  host->answers["internalGetTimeLeft"] = int64_t{250};
  host->answers["getModel"] = std::string("Desktop");
  host->answers["getPhoneMemory"] = int64_t{16000};
  host->answers["getAPILevel"] = int32_t{0};
  host->answers["isNotificationOn"] = false;
  EXPECT_TRUE(Platform::IsShowInterstitialAdsReady());
  EXPECT_TRUE(Platform::Instance()->IsVideoAdsReady());
  EXPECT_EQ(Platform::GetTimeLeft(), 250);
  EXPECT_EQ(Platform::GetPhoneModel(), "Desktop");
  EXPECT_EQ(Platform::GetPhoneMemory(), 16000);
  EXPECT_EQ(Platform::GetAPILevel(), 0);
  EXPECT_FALSE(Platform::IsNotificationOn());
}

// Without a host, and with the stand-in that means none, every query takes its default and no
// action reaches anything.
class NoHostTest : public BridgeTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the host removed and once with a NullHost; the bridge must treat the two alike,
// down to reporting no current activity.
TEST_P(NoHostTest, EveryQueryReturnsItsDefault) {
  if (GetParam())
    Platform::SetHost(std::make_unique<NullHost>());
  else
    RemoveHost();
  EXPECT_EQ(Platform::currentActivity(), nullptr);
  EXPECT_FALSE(Platform::IsShowInterstitialAdsReady());
  EXPECT_FALSE(Platform::Instance()->IsVideoAdsReady());
  EXPECT_EQ(Platform::GetTimeLeft(), -1);
  EXPECT_EQ(Platform::GetPhoneModel(), "");
  EXPECT_EQ(Platform::GetPhoneMemory(), 400);
  EXPECT_EQ(Platform::GetAPILevel(), 20);
  // The default is true, unlike the ad queries, so without a host notifications read as switched
  // on.
  EXPECT_TRUE(Platform::IsNotificationOn());
  // Actions are skipped and the game keeps going.
  Platform::ShowFeatureView();
  Platform::Instance()->ShowVideoAds();
  Platform::SetNotificationAlarm(false, 0, 3);
  Platform::ClearNotification();
  // Running frames afterwards shows that the skipped actions leave nothing behind that upsets the
  // loop.
  Frames(3);
}

// False removes the host, true installs the NullHost.
INSTANTIATE_TEST_SUITE_P(NoneAndNull, NoHostTest, ::testing::Values(false, true));

// --- Rewarded video callbacks --------------------------------------------------------------------

TEST_F(BridgeTest, SkippedVideoCallsTheHandlerOnceWithFalseAndLogsSkip) {
  Platform* bridge = Platform::Instance();
  std::vector<bool> outcomes;
  // The handler captures local variables by reference, so it must not be called after the test
  // body ends.
  bridge->OnVideoAdsFinished.Set([&](bool watched) { outcomes.push_back(watched); });
  bridge->ShowVideoAds();
  host->Post("VideoAdsSkipCallBack", "rewarded");
  EXPECT_TRUE(outcomes.empty()) << "callbacks wait for the frame loop";
  // One frame delivers the queue. The handler gets false for a skip, and the text posted with the
  // callback becomes the value of the analytics event.
  Frames(1);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(host->Analytics(), (std::vector<std::vector<std::string>>{{"VideoAds", "Skip", "rewarded"}}));
}

TEST_F(BridgeTest, WatchedVideoCallsTheHandlerWithTrueAndLogsFinish) {
  Platform* bridge = Platform::Instance();
  std::vector<bool> outcomes;
  bridge->OnVideoAdsFinished.Set([&](bool watched) { outcomes.push_back(watched); });
  // No video was requested first: the callback alone is enough to call the handler.
  host->Post("VideoAdsClosedCallBack", "desktop");
  Frames(1);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(host->Analytics(), (std::vector<std::vector<std::string>>{{"VideoAds", "Finish", "desktop"}}));
}

// Set replaces the handler where Add would collect several, so an outcome goes only to whoever
// asked last. One closed callback leaves the counts at 0 and 1.
TEST_F(BridgeTest, TwoRequestsInARowOnlyTheSecondHandlerGetsTheOutcome) {
  Platform* bridge = Platform::Instance();
  int first = 0, second = 0;
  bridge->OnVideoAdsFinished.Set([&](bool) { ++first; });
  bridge->ShowVideoAds();
  bridge->OnVideoAdsFinished.Set([&](bool) { ++second; });
  bridge->ShowVideoAds();
  host->Post("VideoAdsClosedCallBack", "desktop");
  Frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The handler stays assigned afterwards.
  host->Post("VideoAdsClosedCallBack", "desktop");
  Frames(1);
  EXPECT_EQ(second, 2);
}

TEST_F(BridgeTest, VideoCallbackWithoutHandlerDoesNothingAndLogsNothing) {
  // Creates the bridge, so that the callbacks do reach an object. What is tested is the missing
  // handler, not a missing receiver; without the handler even the analytics event is left out.
  Platform::Instance();
  host->Post("VideoAdsClosedCallBack", "desktop");
  host->Post("VideoAdsSkipCallBack", "desktop");
  Frames(1);
  EXPECT_TRUE(host->Analytics().empty());
}

TEST_F(BridgeTest, ReadyCallbackRaisesStateChangeWithTrue) {
  Platform* bridge = Platform::Instance();
  host->Post("VideoAdsReadyCallBack");
  Frames(1);  // no subscribers: nothing happens
  // Subscribed only after the first callback was delivered, so that one must not show up here.
  // Both subscribers stay registered side by side, and the second callback gives two entries.
  std::vector<bool> states;
  bridge->OnVideoAdsStateChange.Add([&](bool ready) { states.push_back(ready); });
  bridge->OnVideoAdsStateChange.Add([&](bool ready) { states.push_back(ready); });
  host->Post("VideoAdsReadyCallBack");
  Frames(1);
  EXPECT_EQ(states, (std::vector<bool>{true, true}));
}

// Host callbacks must be delivered before components update, so that a frame's logic already sees
// the outcome posted before it.
TEST_F(BridgeTest, CallbacksArriveAtFrameStartBeforeTheGamesLogic) {
  struct Probe : engine::Component {
    std::vector<std::string> seen;
    void Update() override { seen.push_back("Update"); }
  };
  Platform* bridge = Platform::Instance();
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  bridge->OnVideoAdsFinished.Set([probe](bool) { probe->seen.push_back("finished"); });
  // A first frame gets the probe running, and its entries are then cleared, so the list holds just
  // the frame under test.
  Frames(1);
  probe->seen.clear();
  host->Post("VideoAdsClosedCallBack", "desktop");
  Frames(1);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"finished", "Update"}));
}

// No test code has asked for the instance here, so there is nobody to receive the callback.
// Pumping directly, without a frame, must log the loss and carry on.
TEST_F(BridgeTest, CallbackWithoutABridgeIsDroppedWithALogLine) {
  engine::LogCapture log;
  host->Post("VideoAdsReadyCallBack");
  Platform::Pump();
  EXPECT_TRUE(log.Contains("host callback VideoAdsReadyCallBack dropped"));
}

// --- Instance ----------------------------------------------------------------------------------

TEST_F(BridgeTest, InstanceCreatesOnePlatformObjectThatSurvivesASceneChange) {
  // Two empty scenes: their builders add nothing, so a bridge found after the change can only be
  // the one made before it.
  engine::SceneManager::Register("host-test-a", 40, [](engine::Scene&) {});
  engine::SceneManager::Register("host-test-b", 41, [](engine::Scene&) {});
  ASSERT_TRUE(runtime->Scenes().LoadScene(40));
  Platform* bridge = Platform::Instance();
  EXPECT_EQ(bridge->gameObject().Name(), "Platform");
  EXPECT_EQ(Platform::Instance(), bridge);
  ASSERT_TRUE(runtime->Scenes().LoadScene(41));
  // The frame gives deferred work from the scene change a chance to run before the object is
  // counted.
  Frames(1);
  EXPECT_TRUE(Platform::HasInstance());
  EXPECT_EQ(Platform::Instance(), bridge);
  EXPECT_EQ(engine::FindObjectsOfType<Platform>().size(), 1u);
}

// A bridge already in the scene is adopted and keeps its own object, so no extra one is created. A
// later duplicate has its whole game object destroyed, not just the component.
TEST_F(BridgeTest, InstanceFindsAPlatformPlacedInTheSceneAndASecondOneIsDestroyed) {
  auto* placed = engine::GameObject::Create("Bridge")->AddComponent<Platform>();
  EXPECT_EQ(Platform::Instance(), placed);
  engine::GameObject* extra = engine::GameObject::Create("Another");
  extra->AddComponent<Platform>();
  // A Ref reads as empty once its object is gone, whereas the raw pointer would dangle and could
  // not be tested.
  engine::Ref<engine::GameObject> extraRef(extra);
  Frames(1);
  EXPECT_FALSE(extraRef.Get());
  EXPECT_EQ(Platform::Instance(), placed);
}

// Quitting has to clear the static instance together with the object, or later callers would be
// handed a dead pointer.
TEST_F(BridgeTest, QuitDestroysTheBridgeAndClearsTheInstance) {
  Platform* bridge = Platform::Instance();
  engine::Ref<Platform> ref(bridge);
  runtime->SendQuit();
  Frames(1);
  EXPECT_FALSE(Platform::HasInstance());
  EXPECT_FALSE(ref.Get());
}

// --- Launch splash -------------------------------------------------------------------------------

TEST_F(BridgeTest, WithoutAHostTheSplashEndsOnTheEleventhFrame) {
  // With no host the time left is -1, so only the frame count holds the splash. After ten frames
  // the count is 10 and it is still up; the eleventh takes it to 11 and ends it. Five more frames
  // leave the count at 11.
  RemoveHost();
  Platform* bridge = Platform::Instance();
  Frames(10);
  EXPECT_FALSE(Platform::IsHaveshowFakeLoadingover);
  EXPECT_EQ(bridge->timecount, 10);
  Frames(1);
  EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
  Frames(5);
  EXPECT_EQ(bridge->timecount, 11) << "the poll stops once the splash is over";
}

// Thirty frames are well past the eleven that suffice without a host, yet the splash stays while
// the host reports 500 left. Both conditions must hold: enough frames and no time remaining.
TEST_F(BridgeTest, SplashWaitsForTheHostsTimeLeftThenHidesOnce) {
  host->answers["internalGetTimeLeft"] = int64_t{500};
  Platform::Instance();
  Frames(30);
  EXPECT_FALSE(Platform::IsHaveshowFakeLoadingover);
  host->answers["internalGetTimeLeft"] = int64_t{0};
  Frames(1);
  EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
  // The extra frames would expose a hide request repeated on every poll.
  Frames(3);
  EXPECT_EQ(host->CallsOf("internalHideFakeLoading").size(), 1u);
}

// --- Clock and daily bonus -----------------------------------------------------------------------

int64_t ExpectedServerTime(double unix) {
  // Rebuilds the expected value on its own. The fraction is cut off first, then the seconds from
  // year one to 1970 and the local offset at that instant are added. Unix time 0 with no offset
  // gives 62135596800.
  const auto seconds = static_cast<int64_t>(unix);
  return (engine::DateTime::UnixEpochTicks / engine::DateTime::TicksPerSecond) + seconds +
         engine::Clock::LocalOffsetSeconds(seconds);
}

TEST_F(BridgeTest, ServerTimeIsLocalSecondsSinceYearOneAndFollowsTheClock) {
  EXPECT_EQ(Platform::GetServerTime(), ExpectedServerTime(kEpoch));
  // Advances add up: one hour here and then 2.5 seconds of frame time make 3602.5 in the last
  // comparison.
  engine::Clock::Advance(3600);
  EXPECT_EQ(Platform::GetServerTime(), ExpectedServerTime(kEpoch + 3600));
  FrameOf(2.5f);  // a pinned clock runs with the game's real time
  EXPECT_EQ(Platform::GetServerTime(), ExpectedServerTime(kEpoch + 3602.5));
}

// The stored count is the index of the last bonus claimed, and -1 means none yet. Asking returns
// the index on offer, or -1 when the day's bonus is taken. Asking alone stores nothing; only the
// claim writes the count and the time.
TEST_F(BridgeTest, DailyBonusOnAFreshProfileThenTheSameDayThenTheNext) {
  Platform::InitDailyBonus();
  EXPECT_EQ(Platform::GetBonusAlreadyGot(), -1);
  EXPECT_EQ(Platform::GetBonusCount(), 0);

  Platform::SetBonusCount();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BonusCount", -9), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("BonusTime", ""), std::to_string(Platform::GetServerTime()));
  EXPECT_EQ(Platform::GetBonusCount(), -1) << "already claimed today";

  // A second claim on the same calendar day changes nothing.
  engine::Clock::Advance(60);
  // Read after the clock has moved by a minute, so a claim that rewrote the time would leave a
  // different string. The pinned start must lie more than a minute before local midnight for this
  // to be the same day.
  const std::string stamp = engine::PlayerPrefs::GetString("BonusTime", "");
  Platform::SetBonusCount();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BonusCount", -9), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("BonusTime", ""), stamp);

  // One day on, the last claimed index 0 turns into 1 on offer, and the claim then stores it.
  engine::Clock::Advance(Platform::XDAY);
  EXPECT_EQ(Platform::GetBonusCount(), 1);
  Platform::SetBonusCount();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BonusCount", -9), 1);
  EXPECT_EQ(Platform::GetBonusAlreadyGot(), 1);

  // Days need not be consecutive.
  engine::Clock::Advance(5 * Platform::XDAY);
  EXPECT_EQ(Platform::GetBonusCount(), 2);
}

TEST_F(BridgeTest, DailyBonusSurvivesAReloadOfTheCounter) {
  // The preferences are written before InitDailyBonus, which takes the counter from them. With 4
  // stored and two days gone by, 5 is on offer: a gap neither resets the count nor skips an index.
  engine::PlayerPrefs::SetInt("BonusCount", 4);
  engine::PlayerPrefs::SetString("BonusTime", std::to_string(Platform::GetServerTime() - 2 * Platform::XDAY));
  Platform::InitDailyBonus();
  EXPECT_EQ(Platform::GetBonusAlreadyGot(), 4);
  EXPECT_EQ(Platform::GetBonusCount(), 5);
}

TEST_F(BridgeTest, DailyBonusLogLines) {
  engine::PlayerPrefs::SetInt("BonusCount", 2);
  const int64_t now = Platform::GetServerTime();
  const int64_t last = now - Platform::XDAY;
  engine::PlayerPrefs::SetString("BonusTime", std::to_string(last));
  Platform::InitDailyBonus();
  // Capture starts after the initialisation, so just the lines of the two calls are counted.
  engine::LogCapture log;
  Platform::GetBonusCount();
  Platform::SetBonusCount();
  ASSERT_EQ(log.Lines().size(), 2u);
  // The fields are the last claim, the present time, the days between them (1) and the stored
  // count (2). The claim's line has the same start but leaves out the count.
  EXPECT_EQ(log.Lines()[0].text, "days: " + std::to_string(last) + "  " + std::to_string(now) + "  1   2");
  EXPECT_EQ(log.Lines()[1].text, "days: " + std::to_string(last) + "  " + std::to_string(now) + "  1");
}

// Text that isn't a whole number in range is taken as the present moment. That makes zero days
// since the last claim, so nothing is on offer and the count stays 3. A number with trailing
// letters is refused as a whole, and the twenty-digit one is too large for 64 bits.
TEST_F(BridgeTest, UnparsableBonusTimeCountsAsNow) {
  for (const char* stored : {"yesterday", "", "12x", "99999999999999999999"}) {
    SCOPED_TRACE(stored);
    engine::PlayerPrefs::SetInt("BonusCount", 3);
    engine::PlayerPrefs::SetString("BonusTime", stored);
    Platform::InitDailyBonus();
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    Platform::SetBonusCount();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BonusCount", -9), 3);
  }
}

TEST_F(BridgeTest, NoClockMeansNoBonus) {
  // A clock before year one reads as a server time below zero.
  engine::Clock::Pin(-62135596800.0 - 10.0 * 86400.0);
  // Ten days before year one is -864000 seconds, far enough that no local offset can lift it above
  // zero. This check stops the test if that ever fails, since the rest would then prove nothing.
  ASSERT_LE(Platform::GetServerTime(), 0);
  Platform::InitDailyBonus();
  EXPECT_EQ(Platform::GetBonusCount(), -1);
  Platform::SetBonusCount();
  // A refused claim must not even create the key, or the profile would look as if a bonus had been
  // taken.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("BonusCount"));
}

// --- Screenshot ----------------------------------------------------------------------------------

TEST_F(BridgeTest, ScreenshotFileNameIsTheWindowsFileTime) {
  // File time counts units of 100 nanoseconds from 1601, so the first number is the distance to
  // 1970. 1.5 seconds add 15000000 units.
  EXPECT_EQ(Platform::ScreenshotFileName(0.0), "116444736000000000.png");
  EXPECT_EQ(Platform::ScreenshotFileName(1.5), "116444736015000000.png");
}

TEST_F(BridgeTest, ScreenshotAtTheEndOfTheFrameIntoTheDataFolder) {
  std::vector<std::string> order;
  std::filesystem::path written;
  // Stands in for the renderer, and its return value tells the bridge whether the file was
  // written.
  Platform::SetScreenshotWriter([&](const std::filesystem::path& path) {
    order.push_back("write");
    written = path;
    return true;
  });
  std::string finished;
  Platform::Instance()->TakeScreenshot([&] { order.push_back("start"); },
                                       [&](const std::string& path) {
                                         order.push_back("finish");
                                         finished = path;
                                       });
  // Only the start callback runs inside the call; writing and finishing wait for the end of the
  // frame.
  EXPECT_EQ(order, std::vector<std::string>{"start"}) << "the screen is read after rendering";
  Frames(1);
  // Read after the frame, because the frame moves the pinned clock and the file is named by the
  // time at its end.
  const double when = engine::Clock::NowUnix();
  EXPECT_EQ(order, (std::vector<std::string>{"start", "write", "finish"}));
  EXPECT_EQ(written, engine::Paths::DataDir() / Platform::ScreenshotFileName(when));
  EXPECT_EQ(finished, written.string());
  const auto toasts = host->CallsOf("showToastLong");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].args, std::vector<HostArg>{std::string("Wait a moment, we are taking a photo..")});
}

// Two failures share one flag: first there is no writer and no screen, then a writer that reports
// failure. Neither may call the finish callback. The empty start callback must also be accepted.
TEST_F(BridgeTest, ScreenshotThatCannotBeTakenDoesNotReportSuccess) {
  engine::LogCapture log;
  bool finished = false;
  Platform::Instance()->TakeScreenshot({}, [&](const std::string&) { finished = true; });
  Frames(1);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(log.Contains("screenshot not taken: no screen to read"));

  Platform::SetScreenshotWriter([](const std::filesystem::path&) { return false; });
  Platform::Instance()->TakeScreenshot({}, [&](const std::string&) { finished = true; });
  Frames(1);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(log.Contains("screenshot not taken: could not write"));
}

// --- Profile seams -------------------------------------------------------------------------------

TEST_F(BridgeTest, FinishingTheUpgradeTutorialShowsTheBanner) {
  // Turning the flag off is what triggers the banner, through the same pair of calls as
  // ShowFeatureView.
  PlayerPrefsManager::SetGuide_Upgrade(false);
  ASSERT_EQ(host->calls.size(), 2u);
  EXPECT_EQ(host->calls[0].method, "setCanShowBanner");
  EXPECT_EQ(host->calls[1].method, "internalShowAdsBanner");
}

TEST_F(BridgeTest, EveryAnalyticsEventIsOnTheEventStream) {
  std::vector<nlohmann::json> events;
  // The stream outlives this test while the listener writes to a local vector, so the id is kept
  // and the listener is removed before the body ends.
  const int id = engine::EventStream::OnEvent().Add([&](const nlohmann::json& e) {
    if (e["kind"] == "analytics") events.push_back(e);
  });
  Platform::AnalyticsLogEventMap("Play", "PlayAngle", "-12");
  // The event stream must carry the event whether or not a host is there to receive it.
  RemoveHost();
  Platform::AnalyticsLogEventMap("Play", "PlayAngle", "3");
  engine::EventStream::OnEvent().Remove(id);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["title"], "Play");
  EXPECT_EQ(events[0]["name"], "PlayAngle");
  EXPECT_EQ(events[0]["value"], "-12");
  EXPECT_EQ(events[1]["value"], "3");
}

}  // namespace
