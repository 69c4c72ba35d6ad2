/*
 * Runs the browser's host without a browser, by calling its methods by name through a transport
 * and stepping it frame by frame. Whatever would leave the page, a new tab or a console line,
 * lands in lists that the tests inspect. Callbacks come back through the same transport, but only
 * when it is told to deliver. Each test builds its host first, since settings such as the rating
 * address are fixed at construction.
 */
#include "game/host/WebHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

using engine::HostArg;

namespace {

// The browser's host on its own transport, in a temporary data folder, with the page's new tab
// and console replaced by recorders.
class WebHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that happen at the same time out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("longshot-web-host-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Clock::Pin(1773144000.0);
    transport.SetReceiver([this](std::string_view m, std::string_view) { callbacks.emplace_back(m); });
  }
  void TearDown() override {
    // The transport holds a plain pointer to the host, so it is disconnected before the host is
    // destroyed.
    transport.Connect(nullptr);
    host.reset();
    engine::Clock::Reset();
    std::filesystem::remove_all(dir);
  }
  // May be called again within a test to replace the host. The recorded tabs and console lines are
  // kept across calls, so they add up.
  WebHost& Make(std::string rateUrl = {}, bool tabOpens = true) {
    DesktopHostSettings settings;
    settings.dataDir = dir;
    settings.rateUrl = std::move(rateUrl);
    WebHost::Page page;
    page.openTab = [this, tabOpens](const std::string& address) {
      tabs.push_back(address);
      return tabOpens;
    };
    page.console = [this](const std::string& line) { console.push_back(line); };
    transport.Connect(nullptr);
    host = std::make_unique<WebHost>(std::move(settings), std::move(page));
    transport.Connect(host.get());
    return *host;
  }
  void Act(const char* method, std::vector<HostArg> args = {}) { transport.CallRaw(method, std::move(args)); }
  void Run(double seconds) {
    // Adding a half rounds to the nearest frame, so a product that falls just below a whole number
    // loses none: 1.1 seconds are 66 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
      input.BeginFrame();
      host->Tick(1.0f / 60.0f, input);
      // Delivered after the tick, so that a callback posted by this frame is recorded in the same
      // step.
      transport.Deliver();
    }
  }

  std::filesystem::path dir;
  engine::HostTransport transport;
  engine::Input input;
  std::unique_ptr<WebHost> host;
  std::vector<std::string> callbacks, tabs, console;
};

TEST_F(WebHostTest, AnalyticsGoToTheConsoleOneJsonObjectALine) {
  EXPECT_EQ(Make().Name(), "web");
  Act("analyticsLogEventMap", {std::string("Level"), std::string("level_Start"), std::string("\"300\"")});
  Act("analyticsLogEvent", {std::string("Boot")});
  ASSERT_EQ(console.size(), 2u);
  for (const std::string& line : console) ASSERT_EQ(line.rfind("analytics: ", 0), 0u) << line;
  // Skips the 11 characters of the prefix checked above, leaving just the JSON. The value with
  // quotes in it shows that they are escaped and come back unchanged.
  const auto first = nlohmann::json::parse(console[0].substr(11));
  EXPECT_EQ(first["title"], "Level");
  EXPECT_EQ(first["name"], "level_Start");
  EXPECT_EQ(first["value"], "\"300\"");
  EXPECT_EQ(first["time"], 1773144000);
  const auto second = nlohmann::json::parse(console[1].substr(11));
  EXPECT_EQ(second["title"], "Boot");
  EXPECT_FALSE(second.contains("name"));
  EXPECT_FALSE(std::filesystem::exists(host->AnalyticsFile())) << "no file in the browser's storage";

  engine::LogCapture log;
  // One argument where three are expected: the call is refused with a log line, and no partial
  // event reaches the console.
  Act("analyticsLogEventMap", {std::string("Level")});
  EXPECT_EQ(console.size(), 2u);
  EXPECT_TRUE(log.Contains("analyticsLogEventMap expects (string, string, string)"));
}

TEST_F(WebHostTest, TheRatingPageOpensInANewTab) {
  Make("https://example.org/longshot/rate");
  Act("internalRating");
  EXPECT_EQ(tabs, std::vector<std::string>{"https://example.org/longshot/rate"});

  // A pop-up blocker's refusal is said in the log; the game goes on.
  engine::LogCapture log;
  Make("https://example.org/longshot/rate", false);
  Act("internalRating");
  EXPECT_TRUE(log.Contains("the browser did not open https://example.org/longshot/rate"));
}

// An address that isn't http or https is treated as if none were set, so the rating call shows one
// toast and opens no tab. A bare scheme with nothing behind it is refused too.
TEST_F(WebHostTest, OnlyWebAddressesAreOpened) {
  for (const char* address :
       {"file:///usr/share/longshot/Data/BallData.txt", "javascript:alert(1)", "ftp://example.org/"}) {
    engine::LogCapture log;
    WebHost& web = Make(address);
    Act("internalRating");
    EXPECT_TRUE(tabs.empty()) << address;
    EXPECT_EQ(web.Toasts().size(), 1u) << "no page set: the player is thanked; " << address;
  }
  EXPECT_TRUE(WebHost::IsTabAddress("http://127.0.0.1:8000/rate"));
  EXPECT_FALSE(WebHost::IsTabAddress("https://"));

  // A shared image is a file in the page's memory: nothing to open in a tab.
  const std::filesystem::path image = dir / "kick.png";
  std::ofstream(image) << "png";
  engine::LogCapture log;
  Make();
  // The image exists on disk, so what stops it is the kind of address and not a missing file.
  Act("shareImage", {image.string(), std::string("my kick"), int32_t{0}});
  EXPECT_TRUE(tabs.empty());
  EXPECT_TRUE(log.Contains("a page cannot open file://"));
}

TEST_F(WebHostTest, AReminderDueWhileTheGameIsOpenIsAToast) {
  WebHost& web = Make();
  Act("setNotificationAlarm", {false, int32_t{0}, int32_t{0}});
  ASSERT_TRUE(web.NotificationDue().has_value());
  // Moves the clock by the exact distance from the pinned time to the due time, whatever hour the
  // host chose.
  engine::Clock::Advance(static_cast<double>(*web.NotificationDue() - 1773144000));
  Run(1.1);
  ASSERT_EQ(web.Toasts().size(), 1u);
  EXPECT_EQ(web.Toasts()[0].text, DesktopHost::kNotificationText);
  // The reminder is used up once shown; if it stayed due, it would appear again.
  EXPECT_FALSE(web.NotificationDue().has_value());
}

TEST_F(WebHostTest, AdvertsAndDeviceFactsAreTheDesktopHostsOutsideTheBrowsersOwn) {
  Make();
  // A little over three seconds brings the ready callback, and a little over five more let the
  // advert run out by itself, which reports it as closed and not as skipped.
  Run(3.1);
  EXPECT_EQ(callbacks, std::vector<std::string>{"VideoAdsReadyCallBack"});
  Act("internalShowVideoAds");
  Run(5.1);
  EXPECT_EQ(callbacks.back(), "VideoAdsClosedCallBack");
  // Outside a browser there is no user agent nor a device memory to read.
  EXPECT_EQ(std::get<std::string>(*transport.CallRaw("getModel", {})), "Browser");
  EXPECT_GT(std::get<int64_t>(*transport.CallRaw("getPhoneMemory", {})), 0);
}

// The host chosen by name must also report itself as present, since the bridge treats a NullHost
// as having none.
TEST(WebHostSelectionTest, TheBrowserBuildAsksForTheWebHost) {
  const std::unique_ptr<HostLayer> web = MakeHost("web");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Name(), "web");
  EXPECT_TRUE(web->Present());
}

}  // namespace
