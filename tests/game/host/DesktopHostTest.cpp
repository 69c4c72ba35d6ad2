/*
 * Calls a DesktopHost by method name through a HostTransport and checks what comes out: return
 * values, posted callbacks, event stream records, toasts and files in a data folder. Advert
 * countdowns, the splash and toasts move with the frames a test runs, while alarms fall due by the
 * pinned clock, which a test advances itself. Building a second host on the same folder stands for
 * a restart, which is how stored state is checked. The last tests need no running frames: they
 * cover address checks, settings from the environment, the banner height seen through Platform,
 * and host selection by name.
 */
#include "game/host/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/host/NullHost.h"
#include "game/host/Platform.h"
#include "support/RuntimeTest.h"

using engine::HostArg;
using engine::HostValue;

namespace {

// A desktop host on its own transport, in a temporary data folder, with the desktop's opener and
// notification service replaced by recorders. Frames are driven by hand.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run side by side out of each
    // other's folder.
    dir = std::filesystem::temp_directory_path() / ("longshot-desktop-host-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover folder with the same name would feed an old notification record or analytics
    // lines into this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Clock::Pin(1773144000.0);
    // The views are copied into strings here, so the recorded callbacks don't depend on the
    // transport's buffers.
    transport.SetReceiver([this](std::string_view m, std::string_view a) { callbacks.emplace_back(m, a); });
    eventId = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) {
      if (e["kind"] == "host") hostEvents.push_back(e);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does.
    engine::EventStream::OnEvent().Remove(eventId);
    // The transport holds a plain pointer to the host, so it is disconnected before the host is
    // destroyed.
    transport.Connect(nullptr);
    desktop.reset();
    engine::Clock::Reset();
    std::filesystem::remove_all(dir);
  }
  DesktopHostSettings Settings() {
    DesktopHostSettings s;
    s.dataDir = dir;
    s.opener = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
    s.notifier = [this](const std::string& title, const std::string& body) {
      notified.push_back(title + ": " + body);
      return true;
    };
    return s;
  }
  // May be called again within a test to act as a restart: the old host is disconnected, then
  // replaced, and the new one reads the same folder. A reference returned by an earlier call
  // dangles afterwards, so such tests go on through the desktop member.
  DesktopHost& Make(DesktopHostSettings s) {
    transport.Connect(nullptr);
    desktop = std::make_unique<DesktopHost>(std::move(s));
    transport.Connect(desktop.get());
    return *desktop;
  }
  DesktopHost& Make() { return Make(Settings()); }

  // Runs the host for this many seconds of frames of 1/60 s, delivering callbacks as the bridge does.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under a whole
    // number doesn't lose one: 2.9 s gives 174 frames and 0.2 s gives 12.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // The order matters: BeginFrame turns fed events into this frame's input, Tick lets the host use
  // or take that input, and Deliver hands over callbacks posted up to then, so they arrive within
  // the same frame.
  void Frame() {
    input.BeginFrame();
    desktop->Tick(1.0f / 60.0f, input);
    transport.Deliver();
  }
  // A tap at virtual coordinates, seen by the host on the next frame.
  void Tap(float x, float y) {
    // Press and release are both queued at once, so a single BeginFrame picks up the whole tap.
    input.Feed({engine::InputEvent::Kind::PointerDown, {x, y}});
    input.Feed({engine::InputEvent::Kind::PointerUp, {x, y}});
  }
  // Only for methods the host knows and answers with a bool: an unknown one returns an empty
  // optional, which must not be dereferenced, and std::get throws on another type.
  bool Ask(const char* method) { return std::get<bool>(*transport.CallRaw(method, {})); }
  void Act(const char* method, std::vector<HostArg> args = {}) { transport.CallRaw(method, std::move(args)); }
  int Count(const std::string& method) const {
    int n = 0;
    for (const auto& c : callbacks) n += c.first == method;
    return n;
  }
  // Parsing throws on a line that isn't complete JSON, so a badly written record fails the test.
  std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  std::filesystem::path dir;
  engine::HostTransport transport;
  engine::Input input;
  std::unique_ptr<DesktopHost> desktop;
  // Kept across calls to Make, so counts cover every host a test has built unless it clears the
  // list.
  std::vector<std::pair<std::string, std::string>> callbacks;
  std::vector<nlohmann::json> hostEvents;
  std::vector<std::string> opened, notified;
  int eventId = 0;
};

// --- Rewarded videos -----------------------------------------------------------------------------

TEST_F(DesktopHostTest, FirstVideoIsReadyThreeSecondsAfterStart) {
  Make();
  // 174 frames stop just short of three seconds and 12 more reach 3.1 s. The margin on both sides
  // keeps the test off the exact frame where summed steps of 1/60 might fall either way.
  Run(2.9);
  EXPECT_FALSE(Ask("internalIsVideoAdsReady"));
  EXPECT_EQ(Count("VideoAdsReadyCallBack"), 0);
  Run(0.2);
  EXPECT_TRUE(Ask("internalIsVideoAdsReady"));
  EXPECT_EQ(Count("VideoAdsReadyCallBack"), 1);
}

TEST_F(DesktopHostTest, UnattendedVideoCountsAsWatchedWhenItsCountdownEnds) {
  DesktopHost& host = Make();
  Run(3.1);
  Act("internalShowVideoAds");
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::Video);
  EXPECT_EQ(host.AdvertTitle(), "Rewarded video");
  EXPECT_EQ(host.CountdownLeft(), 5);
  EXPECT_FALSE(Ask("internalIsVideoAdsReady")) << "no second video while one plays";
  Run(2.5);
  // Half of the five seconds is gone, and the 2.5 s left are shown as 3.
  EXPECT_EQ(host.CountdownLeft(), 3);
  // This makes 4.9 s of playing, so the video is still open; the next 0.2 s carry it past five.
  Run(2.4);
  EXPECT_EQ(Count("VideoAdsClosedCallBack"), 0);
  Run(0.2);
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::None);
  ASSERT_EQ(Count("VideoAdsClosedCallBack"), 1);
  EXPECT_EQ(callbacks.back(), (std::pair<std::string, std::string>{"VideoAdsClosedCallBack", "desktop"}));
  EXPECT_EQ(Count("VideoAdsSkipCallBack"), 0);
}

TEST_F(DesktopHostTest, NextVideoIsReadyTwentySecondsAfterEachVideo) {
  Make();
  Run(3.1);
  Act("internalShowVideoAds");
  // The video ends about 0.1 s before this run does, and the refill counts from that end. The
  // checks below therefore fall about 19.9 s and 20.2 s after it.
  Run(5.1);
  Run(19.8);
  EXPECT_FALSE(Ask("internalIsVideoAdsReady"));
  EXPECT_EQ(Count("VideoAdsReadyCallBack"), 1);
  Run(0.3);
  EXPECT_TRUE(Ask("internalIsVideoAdsReady"));
  EXPECT_EQ(Count("VideoAdsReadyCallBack"), 2);
}

TEST_F(DesktopHostTest, TapOnSkipEndsTheVideoAsSkippedAndTheGameNeverSeesTheTap) {
  DesktopHost& host = Make();
  Run(3.1);
  Act("internalShowVideoAds");
  Run(1.0);
  const DesktopHost::Rect skip = host.SkipControl(480.0f);
  Tap(skip.x + skip.w / 2, skip.y + skip.h / 2);
  // The frame is written out by hand because the press has to be seen between BeginFrame and Tick:
  // present before the host runs, gone after it.
  input.BeginFrame();
  ASSERT_TRUE(input.GetPointerDown());
  desktop->Tick(1.0f / 60.0f, input);
  transport.Deliver();
  EXPECT_FALSE(input.GetPointerDown()) << "the advert took the tap";
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::None);
  EXPECT_EQ(callbacks.back(), (std::pair<std::string, std::string>{"VideoAdsSkipCallBack", "desktop"}));
  // Long enough to pass the point where the five-second countdown would have reported the video as
  // watched.
  Run(6.0);
  EXPECT_EQ(Count("VideoAdsClosedCallBack"), 0) << "one outcome per video";
}

TEST_F(DesktopHostTest, TapElsewhereOnTheAdvertDoesNothingButIsTaken) {
  DesktopHost& host = Make();
  Run(3.1);
  Act("internalShowVideoAds");
  // Outside the skip control. The input is checked straight after Tick, before another BeginFrame
  // could clear the press by itself.
  Tap(240, 400);
  input.BeginFrame();
  desktop->Tick(1.0f / 60.0f, input);
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::Video);
}

TEST_F(DesktopHostTest, VideoAskedForBeforeOneIsReadyIsReportedSkipped) {
  engine::LogCapture log;
  DesktopHost& host = Make();
  // No frame has run yet, so no video can be ready. The game still gets an outcome for its
  // request, delivered with the next frame.
  Act("internalShowVideoAds");
  Frame();
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::None);
  EXPECT_EQ(Count("VideoAdsSkipCallBack"), 1);
  EXPECT_TRUE(log.Contains("before one was ready"));
}

TEST_F(DesktopHostTest, NoFillMeansNoAdverts) {
  DesktopHostSettings s = Settings();
  s.fill = 0.0;
  Make(std::move(s));
  // Outlasts both the three-second wait for the first video and the minute between interstitials,
  // so a refusal can only come from the fill.
  Run(70);
  EXPECT_FALSE(Ask("internalIsVideoAdsReady"));
  EXPECT_FALSE(Ask("internalShowInterstitialAdsReady"));
  EXPECT_EQ(Count("VideoAdsReadyCallBack"), 0);
}

TEST_F(DesktopHostTest, PartialFillIsReproducibleFromTheSeed) {
  auto readyTimes = [this]() {
    DesktopHostSettings s = Settings();
    s.fill = 0.5;
    s.videoRefill = 1.0;
    Make(std::move(s));
    // The list still holds the previous host's callbacks on the second pass, and a ready callback
    // left at its end would be counted as this host's.
    callbacks.clear();
    std::vector<int> frames;
    for (int i = 0; i < 60 * 30; ++i) {
      Frame();
      if (!callbacks.empty() && callbacks.back().first == "VideoAdsReadyCallBack") {
        frames.push_back(i);
        callbacks.clear();
        // Showing each video at once starts the next refill, so the 30 seconds hold several draws
        // rather than one.
        Act("internalShowVideoAds");
      }
    }
    return frames;
  };
  const std::vector<int> first = readyTimes();
  // Two empty lists would also be equal, so the comparison means something only if a video did
  // become ready.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(readyTimes(), first);
}

// --- Interstitials -------------------------------------------------------------------------------

TEST_F(DesktopHostTest, InterstitialCloseControlComesAfterTwoSecondsAndAtMostOneAMinute) {
  DesktopHost& host = Make();
  Frame();
  ASSERT_TRUE(Ask("internalShowInterstitialAdsReady"));
  Act("internalShowAdsInterstitial");
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::Interstitial);
  EXPECT_FALSE(Ask("internalShowInterstitialAdsReady"));
  const DesktopHost::Rect close = host.SkipControl(480.0f);
  EXPECT_FALSE(host.SkipControlActive());
  // This tap lands where the close control will be, in the first frame of the advert, and must not
  // be kept for later.
  Tap(close.x + 5, close.y + 5);
  Frame();
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::Interstitial) << "no close control yet";
  Run(2.0);
  EXPECT_TRUE(host.SkipControlActive());
  Tap(close.x + 5, close.y + 5);
  Frame();
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::None);
  // About 2.05 s into the run, still before the first video becomes ready at three seconds and
  // posts a callback of its own.
  EXPECT_TRUE(callbacks.empty()) << "interstitials have no callbacks";
  // The minute counts from the showing, not the closing. The advert was open for 122 frames, so 55
  // s more make about 57 s, and the next 3 s make 3602 frames, just over 60 s, though only 58 s
  // have passed since it closed.
  Run(55.0);
  EXPECT_FALSE(Ask("internalShowInterstitialAdsReady"));
  Run(3.0);
  EXPECT_TRUE(Ask("internalShowInterstitialAdsReady"));
}

TEST_F(DesktopHostTest, UnattendedInterstitialClosesItself) {
  DesktopHost& host = Make();
  Frame();
  Act("internalShowAdsInterstitial");
  // No tap is fed, so only the advert's own countdown can close it.
  Run(5.1);
  EXPECT_EQ(host.CurrentAdvert().kind, DesktopHost::AdvertKind::None);
}

// --- Banner, splash, toasts, facts ---------------------------------------------------------------

TEST_F(DesktopHostTest, BannerShowsOnlyOncePermittedAndReservesTheBottomStrip) {
  DesktopHost& host = Make();
  Act("internalShowAdsBanner");
  EXPECT_FALSE(host.BannerVisible());
  // Without a visible banner no strip is reserved, so the layout keeps the full height.
  EXPECT_EQ(host.ReservedBottom(), 0.0f);
  Act("setCanShowBanner", {true});
  Act("internalShowAdsBanner");
  EXPECT_TRUE(host.BannerVisible());
  EXPECT_EQ(host.ReservedBottom(), 50.0f);
  Act("internalHideAdsBanner");
  EXPECT_FALSE(host.BannerVisible());
}

TEST_F(DesktopHostTest, SplashReportsMillisecondsLeftForAFewTenthsOfASecond) {
  DesktopHost& host = Make();
  EXPECT_EQ(std::get<int64_t>(*transport.CallRaw("internalGetTimeLeft", {})), 300);
  Run(0.1);
  EXPECT_EQ(std::get<int64_t>(*transport.CallRaw("internalGetTimeLeft", {})), 200);
  Run(0.3);
  // After 0.4 s the 300 ms are overrun, and the answer stops at 0 instead of going negative.
  EXPECT_EQ(std::get<int64_t>(*transport.CallRaw("internalGetTimeLeft", {})), 0);
  // Running out of time doesn't remove the splash; it stays until the game asks for it to be
  // hidden.
  EXPECT_TRUE(host.SplashVisible());
  Act("internalHideFakeLoading");
  EXPECT_FALSE(host.SplashVisible());
}

TEST_F(DesktopHostTest, ToastsShowForAFewSeconds) {
  DesktopHost& host = Make();
  Act("showToastShort", {std::string("short one")});
  Act("showToastLong", {std::string("long one")});
  ASSERT_EQ(host.Toasts().size(), 2u);
  // The short toast is gone after 2.1 s while the long one remains; at 3.6 s both are gone.
  Run(2.1);
  ASSERT_EQ(host.Toasts().size(), 1u);
  EXPECT_EQ(host.Toasts()[0].text, "long one");
  Run(1.5);
  EXPECT_TRUE(host.Toasts().empty());
}

TEST_F(DesktopHostTest, DeviceFacts) {
  Make();
  EXPECT_EQ(std::get<std::string>(*transport.CallRaw("getModel", {})), "Desktop");
  // The type asked of std::get is part of the check: an int32_t answer read as int64_t would
  // throw, so the API level and the memory size must keep their widths.
  EXPECT_EQ(std::get<int32_t>(*transport.CallRaw("getAPILevel", {})), 0);
  EXPECT_GT(std::get<int64_t>(*transport.CallRaw("getPhoneMemory", {})), 0);
}

TEST_F(DesktopHostTest, UnknownMethodAndBadArgumentsAreReported) {
  engine::LogCapture log;
  DesktopHost& host = Make();
  EXPECT_FALSE(transport.CallRaw("launchRocket", {}).has_value());
  // An integer isn't converted to a bool. The call is refused, permission stays off, and the
  // banner request below therefore has no effect.
  Act("setCanShowBanner", {int32_t{1}});
  Act("internalShowAdsBanner");
  EXPECT_FALSE(host.BannerVisible());
  EXPECT_TRUE(log.Contains("setCanShowBanner expects (bool), got (1)"));
}

// --- Analytics -----------------------------------------------------------------------------------

TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedToTheDataFolder) {
  EXPECT_EQ(Make().AnalyticsFile(), dir / "analytics.jsonl");
  Act("analyticsLogEventMap", {std::string("VideoAds"), std::string("Finish"), std::string("desktop")});
  Act("analyticsLogEvent", {std::string("Boot")});
  // A new run appends to the same file.
  Make();
  // The quotes must be escaped in the file and come back unchanged when the line is parsed.
  Act("analyticsLogEventMap", {std::string("Play"), std::string("PlayAngle"), std::string("\"quoted\"")});
  const auto lines = ReadJsonLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["title"], "VideoAds");
  EXPECT_EQ(lines[0]["name"], "Finish");
  EXPECT_EQ(lines[0]["value"], "desktop");
  // The stamp is the pinned clock in whole seconds.
  EXPECT_EQ(lines[0]["time"], 1773144000);
  EXPECT_EQ(lines[1]["title"], "Boot");
  // An event sent with a title alone leaves the other keys out instead of writing them empty.
  EXPECT_FALSE(lines[1].contains("name"));
  EXPECT_EQ(lines[2]["value"], "\"quoted\"");
}

// --- Notifications -------------------------------------------------------------------------------

class AlarmDueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset
    // variable is kept apart from an empty one, so TearDown can restore either.
    savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // Makes the C library reread TZ; the expected times below are hours of the local day, so the
    // zone has to be fixed.
    tzset();
  }
  void TearDown() override {
    if (savedTz)
      setenv("TZ", savedTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> savedTz;
};

TEST_F(AlarmDueTest, EveningReminderTodayTomorrowOrLater) {
  const int64_t day = 1773100800;  // 2026-03-10 00:00 UTC
  struct Case {
    int64_t now;
    bool nextDay;
    int day1, random;
    int64_t due;
  };
  // The reminder falls at 20:00 plus five minutes per step of random: 2 gives 20:10, 9 gives
  // 20:45, and 99 gives 20:45 as well, so larger values are capped. A day1 of 2 moves it two days
  // on, while -4 counts as 0. At 21:00 today's time has passed, so tomorrow's is used even without
  // nextDay.
  const Case cases[] = {
      {day + 10 * 3600, false, 0, 0, day + 20 * 3600},
      {day + 10 * 3600, false, 0, 9, day + 20 * 3600 + 45 * 60},
      {day + 19 * 3600, true, 0, 0, day + 86400 + 20 * 3600},
      {day + 21 * 3600, false, 0, 2, day + 86400 + 20 * 3600 + 10 * 60},
      {day + 10 * 3600, false, 2, 0, day + 2 * 86400 + 20 * 3600},
      {day + 10 * 3600, false, -4, 99, day + 20 * 3600 + 45 * 60},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopHost::AlarmDueTime(c.now, c.nextDay, c.day1, c.random), c.due)
        << c.now - day << " " << c.nextDay << " " << c.day1 << " " << c.random;
}

TEST_F(DesktopHostTest, AlarmIsStoredAndShownWhenDueWhileTheGameRuns) {
  DesktopHost& host = Make();
  Act("setNotificationAlarm", {true, int32_t{0}, int32_t{3}});
  ASSERT_TRUE(host.NotificationDue().has_value());
  // Copied out because the next Make destroys this host. The exact value depends on the machine's
  // time zone, which this fixture doesn't set, so the test only requires it to lie ahead.
  const int64_t due = *host.NotificationDue();
  EXPECT_GT(due, 1773144000);
  // The record is in the data folder, so the next run knows it.
  Make();
  EXPECT_EQ(desktop->NotificationDue(), due);
  Run(2);
  EXPECT_TRUE(notified.empty());
  // Moves the pinned clock to the due second itself; the frames that follow let the host notice
  // it.
  engine::Clock::Advance(static_cast<double>(due - 1773144000));
  Run(1.1);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0], std::string("Longshot: ") + DesktopHost::kNotificationText);
  EXPECT_FALSE(desktop->NotificationDue().has_value());
  // Further frames past the due time must not show the same reminder again.
  Run(3);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(DesktopHostTest, ClearNotificationRemovesThePendingAlarm) {
  DesktopHost& host = Make();
  Act("setNotificationAlarm", {false, int32_t{0}, int32_t{0}});
  Act("ClearNotification");
  EXPECT_FALSE(host.NotificationDue().has_value());
  // A new host reads the folder again, so this shows that the stored record was cleared along with
  // the one in memory.
  Make();
  EXPECT_FALSE(desktop->NotificationDue().has_value());
}

TEST_F(DesktopHostTest, NotificationStatusPersistsAndOffSetsNoAlarm) {
  Make();
  EXPECT_TRUE(Ask("isNotificationOn"));
  Act("setNotificationStatus", {false});
  // The setting has to come from the folder here, since the host that received it is gone. While
  // it is off, a request for an alarm is dropped.
  Make();
  EXPECT_FALSE(Ask("isNotificationOn"));
  Act("setNotificationAlarm", {false, int32_t{0}, int32_t{0}});
  EXPECT_FALSE(desktop->NotificationDue().has_value());
}

TEST_F(DesktopHostTest, DamagedNotificationRecordStartsAfresh) {
  // The temporary stream closes at the end of this statement, so the broken record is on disk
  // before the host is built and reads it.
  std::ofstream(dir / "notification.json") << "{ not json";
  engine::LogCapture log;
  DesktopHost& host = Make();
  EXPECT_TRUE(host.NotificationsOn());
  EXPECT_FALSE(host.NotificationDue().has_value());
  EXPECT_TRUE(log.Contains("is not a notification record"));
}

TEST_F(DesktopHostTest, HeadlessNotificationGoesToTheEventStreamOnly) {
  DesktopHostSettings s = Settings();
  s.headless = true;
  DesktopHost& host = Make(std::move(s));
  Act("setNotificationAlarm", {false, int32_t{0}, int32_t{0}});
  // Three days pass the due time whatever the local zone, as with these arguments the reminder is
  // at most a day away.
  engine::Clock::Advance(3.0 * 86400.0);
  Run(1.1);
  // Settings still supplies a notifier, so an empty list shows that a headless host doesn't call
  // it.
  EXPECT_TRUE(notified.empty());
  EXPECT_FALSE(host.NotificationDue().has_value());
  bool shown = false;
  for (const auto& e : hostEvents) shown |= e["name"] == "notificationShown";
  EXPECT_TRUE(shown);
}

// --- Rating and sharing --------------------------------------------------------------------------

TEST(OpenableAddress, OnlyWebAndFileAddressesWithoutSpaces) {
  EXPECT_TRUE(IsOpenableAddress("https://example.org/rate"));
  EXPECT_TRUE(IsOpenableAddress("http://localhost:8080/"));
  EXPECT_TRUE(IsOpenableAddress("file:///tmp/a%20b.png"));
  EXPECT_FALSE(IsOpenableAddress(""));
  // A scheme with nothing after it isn't enough.
  EXPECT_FALSE(IsOpenableAddress("https://"));
  EXPECT_FALSE(IsOpenableAddress("javascript:alert(1)"));
  EXPECT_FALSE(IsOpenableAddress("ftp://example.org"));
  // The space is what rules this one out; the same character written as %20 is accepted above.
  EXPECT_FALSE(IsOpenableAddress("https://example.org/; rm -rf ~"));
  EXPECT_FALSE(IsOpenableAddress("https://example.org/\nx"));
  EXPECT_FALSE(IsOpenableAddress("-https://example.org"));
}

TEST_F(DesktopHostTest, RatingOpensTheConfiguredAddress) {
  DesktopHostSettings s = Settings();
  s.rateUrl = "https://example.org/longshot/rate";
  Make(std::move(s));
  Act("internalRating");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/longshot/rate"});
}

TEST(OpenableAddress, TheRatingPageIsOnlyEverAWebAddress) {
  EXPECT_TRUE(IsWebAddress("https://example.org/rate"));
  EXPECT_TRUE(IsWebAddress("http://localhost:8080/"));
  // Narrower than IsOpenableAddress, which accepts file addresses because shared images are opened
  // that way.
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("https://example.org/ x"));
  EXPECT_FALSE(IsWebAddress("mailto:a@example.org"));
}

TEST_F(DesktopHostTest, ARatingAddressThatIsNotAWebAddressIsNeverOpened) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/rate"}) {
    engine::LogCapture log;
    DesktopHostSettings s = Settings();
    s.rateUrl = address;  // set in code, past the environment's check
    Make(std::move(s));
    Act("internalRating");
    EXPECT_TRUE(opened.empty()) << address;
    EXPECT_TRUE(log.Contains("not an http:// or https:// address")) << address;
  }
  // The same address through the environment is dropped while the settings are read, so the host
  // would only see an empty one.
  setenv("LONGSHOT_RATE_URL", "file:///etc/passwd", 1);
  engine::LogCapture log;
  EXPECT_TRUE(DesktopHostSettings::FromEnvironment().rateUrl.empty());
  EXPECT_TRUE(log.Contains("LONGSHOT_RATE_URL=\"file:///etc/passwd\" is not an http:// or https:// address"));
  // The environment belongs to the whole process, so a value left here would reach later tests
  // that call FromEnvironment.
  unsetenv("LONGSHOT_RATE_URL");
}

TEST_F(DesktopHostTest, RatingWithoutAnAddressSaysSoAndThanksThePlayer) {
  engine::LogCapture log;
  DesktopHost& host = Make();
  Act("internalRating");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("no rating page is configured"));
  // The player still gets an answer to the tap, as a toast, when there is no page to open.
  EXPECT_EQ(host.Toasts().size(), 1u);
}

TEST_F(DesktopHostTest, ShareImageOpensTheFileAndRejectsMissingOnes) {
  // The space in the name is deliberate: the path has to become a file address with the space
  // written as %20.
  const std::filesystem::path image = dir / "shot 1.png";
  std::ofstream(image) << "png";
  Make();
  Act("shareImage", {image.string(), std::string("my kick"), int32_t{0}});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file://", 0), 0u);
  EXPECT_NE(opened[0].find("shot%201.png"), std::string::npos);
  engine::LogCapture log;
  Act("shareImage", {(dir / "missing.png").string(), std::string(""), int32_t{0}});
  // Still the one address from the first share, so the missing file didn't reach the opener.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("no such file"));
}

TEST_F(DesktopHostTest, HeadlessOpensNothingOnTheDesktop) {
  DesktopHostSettings s = Settings();
  s.headless = true;
  s.rateUrl = "https://example.org/rate";
  Make(std::move(s));
  Act("internalRating");
  EXPECT_TRUE(opened.empty());
  bool event = false;
  // The address still goes to the event stream, where a run without a desktop can be checked.
  for (const auto& e : hostEvents) event |= e["name"] == "open" && e["value"] == "https://example.org/rate";
  EXPECT_TRUE(event);
}

// --- Settings and selection ----------------------------------------------------------------------

TEST(DesktopHostSettingsTest, EnvironmentOverridesAndRejectsBadValues) {
  engine::LogCapture log;
  setenv("LONGSHOT_AD_FILL", "0.25", 1);
  setenv("LONGSHOT_AD_VIDEO_SECONDS", "abc", 1);
  setenv("LONGSHOT_RATE_URL", "javascript:alert(1)", 1);
  DesktopHostSettings s = DesktopHostSettings::FromEnvironment();
  EXPECT_DOUBLE_EQ(s.fill, 0.25);
  // Text that isn't a number leaves the default of five seconds in place.
  EXPECT_DOUBLE_EQ(s.videoLength, 5.0);
  EXPECT_TRUE(s.rateUrl.empty());
  EXPECT_TRUE(log.Contains("LONGSHOT_AD_VIDEO_SECONDS=\"abc\" is not a number"));
  EXPECT_TRUE(log.Contains("LONGSHOT_RATE_URL"));
  setenv("LONGSHOT_AD_FILL", "1.5", 1);
  // A number out of range is brought to the nearest limit instead of being dropped: 1.5 becomes 1.
  EXPECT_DOUBLE_EQ(DesktopHostSettings::FromEnvironment().fill, 1.0);
  unsetenv("LONGSHOT_AD_FILL");
  unsetenv("LONGSHOT_AD_VIDEO_SECONDS");
  unsetenv("LONGSHOT_RATE_URL");
}

TEST(BannerHeightTest, TheBridgeReportsTheStripTheLayoutLeavesFree) {
  Platform::ResetState();
  EXPECT_EQ(Platform::BannerHeight(), 0.0f);
  DesktopHostSettings s;
  s.headless = true;
  s.dataDir = std::filesystem::temp_directory_path();
  Platform::SetHost(std::make_unique<DesktopHost>(s));
  // A connected host alone reserves nothing; the height follows the banner being visible.
  EXPECT_EQ(Platform::BannerHeight(), 0.0f);
  Platform::ShowFeatureView();
  EXPECT_EQ(Platform::BannerHeight(), 50.0f);
  // Platform keeps its host between tests, so it is reset here to leave the next one a clean
  // start.
  Platform::ResetState();
}

TEST(MakeHostTest, NamesOnTheCommandLine) {
  auto none = MakeHost("none");
  ASSERT_TRUE(none);
  // "none" yields a real host object that reports itself absent, whereas an unknown name yields a
  // null pointer, so callers can tell a choice from a mistake.
  EXPECT_FALSE(none->Present());
  auto desktop = MakeHost("desktop", true);
  ASSERT_TRUE(desktop);
  EXPECT_TRUE(desktop->Present());
  EXPECT_EQ(desktop->Name(), "desktop");
  engine::LogCapture log;
  EXPECT_EQ(MakeHost("phone"), nullptr);
  EXPECT_TRUE(log.Contains("unknown host \"phone\": use --host none or --host desktop"));
}

}  // namespace
