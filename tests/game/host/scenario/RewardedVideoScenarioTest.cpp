// A headless run with the desktop host, driven by an automation script: the game asks for a
// rewarded video as soon as one is ready (as the result screen's double button would), and the
// script watches it to the end or taps its skip control.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Script.h"
#include "engine/platform/ScriptDriver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/host/MyAnalytics.h"
#include "game/host/Platform.h"

namespace {

// Offers the video the moment the host says one is ready, and keeps the outcomes.
class VideoAsker : public engine::Component {
 public:
  std::vector<bool> outcomes;

 protected:
  // The finish handler is registered inside the ready handler and before ShowVideoAds, so an
  // outcome reported during that call would still be recorded. Both handlers hold this component's
  // pointer, so it has to live as long as the bridge can call them.
  void Start() override {
    Platform* bridge = Platform::Instance();
    bridge->OnVideoAdsStateChange.Add([this, bridge](bool ready) {
      // The host may announce readiness again after the first video, and the tests expect exactly
      // one advertShown, so later notices fall through here.
      if (!ready || asked_) return;
      asked_ = true;
      bridge->OnVideoAdsFinished.Set([this](bool watched) {
        outcomes.push_back(watched);
        // A skipped video doesn't report this, which is why the watched run has three analytics
        // lines and the skipped run two.
        if (watched) MyAnalytics::VideoAdsDoubleAccount();
      });
      MyAnalytics::DoubleResultClick();
      bridge->ShowVideoAds();
    });
  }

 private:
  bool asked_ = false;
};

// A file that can't be opened gives an empty list, while a malformed line makes the parser throw
// and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

class RewardedVideoScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests, and test programs running side by side, out of
    // each other's files.
    dir = std::filesystem::temp_directory_path() / ("longshot-host-scenario-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // Read before SetProfileDir replaces it, because TearDown has to put it back.
    savedProfile = engine::Paths::ProfileDir();
    ASSERT_TRUE(engine::Paths::SetProfileDir(dir));
    runtime = std::make_unique<engine::Runtime>();
    engine::Clock::Pin(1773144000.0);
    // The platform's state is static and outlives a test, so it is cleared before the new host
    // goes in.
    Platform::ResetState();
    // What the game's main does for --headless --host desktop.
    auto host = MakeHost("desktop", true);
    ASSERT_TRUE(host);
    Platform::SetHost(std::move(host));
    Platform::Attach(*runtime);
    // Opened before the first frame runs, so the host events are on file from splashHidden
    // onwards.
    ASSERT_TRUE(engine::EventStream::OpenFile((dir / "events.jsonl").string()));
    asker = engine::GameObject::Create("Result")->AddComponent<VideoAsker>();
  }
  void TearDown() override {
    engine::EventStream::CloseFile();
    // The runtime goes while the profile still points at the temporary folder, and it takes the
    // object behind asker with it.
    runtime.reset();
    engine::Paths::SetProfileDir(savedProfile);
    std::filesystem::remove_all(dir);
  }
  // Plays the script to its end; returns the driver's exit code.
  int Play(const std::string& text) {
    std::string error;
    std::optional<engine::Script> script = engine::Script::Parse(text, "video.script", &error);
    EXPECT_TRUE(script) << error;
    if (!script) return -1;
    engine::ScriptDriver driver(std::move(*script), "video.script", *runtime, {});
    // The limit is 3600 frames, or 60 s of game time, well above the 20 s that the longest pair of
    // timeouts can add up to.
    for (int frame = 0; frame < 60 * 60; ++frame) {
      // The driver acts before each frame and is asked right away whether it is done, so no frame
      // runs after the script's quit.
      driver.BeforeFrame();
      if (driver.Finished()) {
        EXPECT_EQ(driver.Error(), "");
        return driver.ExitCode();
      }
      runtime->Frame(1.0f / 60.0f);
    }
    ADD_FAILURE() << "the script did not finish";
    return -1;
  }
  // Events of one kind from the run's event file, as (name-or-title, value) pairs.
  std::vector<std::pair<std::string, std::string>> Events(const std::string& kind) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : ReadLines(dir / "events.jsonl")) {
      if (e["kind"] != kind) continue;
      // Analytics events must carry a value; other kinds may lack one, as splashHidden does, and
      // then give an empty string.
      if (kind == "analytics")
        out.emplace_back(e["title"].get<std::string>() + "/" + e["name"].get<std::string>(), e["value"]);
      else
        out.emplace_back(e["name"], e.value("value", ""));
    }
    return out;
  }

  std::filesystem::path dir, savedProfile;
  std::unique_ptr<engine::Runtime> runtime;
  VideoAsker* asker = nullptr;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(RewardedVideoScenario, WatchedToTheEnd) {
  // No tap is needed: the asker opens the video as soon as it is ready, and the second wait ends
  // with the analytics event sent after closing.
  EXPECT_EQ(Play("until host VideoAdsReadyCallBack timeout 10\n"
                 "until analytics VideoAds timeout 10\n"
                 "quit\n"),
            0);
  EXPECT_EQ(asker->outcomes, std::vector<bool>{true});
  EXPECT_EQ(Events("host"), (Pairs{{"splashHidden", ""},
                                   {"VideoAdsReadyCallBack", ""},
                                   {"advertShown", "video"},
                                   {"advertClosed", "watched"},
                                   {"VideoAdsClosedCallBack", "desktop"}}));
  EXPECT_EQ(
      Events("analytics"),
      (Pairs{{"View/Coins_tap_double", "click"}, {"View/Ads2_show", "account 0"}, {"VideoAds/Finish", "desktop"}}));
  const auto lines = ReadLines(dir / "analytics.jsonl");
  // Stops the test here on a wrong count, since the lines below index up to 2.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["title"], "VideoAds");
  EXPECT_EQ(lines[2]["name"], "Finish");
  EXPECT_EQ(lines[2]["value"], "desktop");
}

TEST_F(RewardedVideoScenario, SkippedWithATapOnTheSkipControl) {
  // The tap comes one second into the video, and three more frames let it be handled before the
  // script quits.
  EXPECT_EQ(Play("until host advertShown timeout 10\n"
                 "wait 1\n"
                 "tap 405 48\n"
                 "frames 3\n"
                 "quit\n"),
            0);
  EXPECT_EQ(asker->outcomes, std::vector<bool>{false});
  EXPECT_EQ(Events("host"), (Pairs{{"splashHidden", ""},
                                   {"VideoAdsReadyCallBack", ""},
                                   {"advertShown", "video"},
                                   {"advertClosed", "skipped"},
                                   {"VideoAdsSkipCallBack", "desktop"}}));
  const auto lines = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "Skip");
}

}  // namespace
