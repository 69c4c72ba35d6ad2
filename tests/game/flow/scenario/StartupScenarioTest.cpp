// Start-up and the loose wires of the kick cycle, through the real game binary: the loading screen
// that carries the title's figure and covers the game until it hides, the music and the banner at
// its end, one unlock event per ball, the analytics a kick and the first loss of focus send, and
// time away between two focus changes paid as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

class StartupScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-startup");
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script headless on the profile folder `name` (written beforehand); the events come back.
  std::vector<nlohmann::json> Run(const std::string& name, const std::string& script,
                                  const std::string& host = "desktop", const std::vector<std::string>& more = {}) {
    std::ofstream(dir / (name + ".txt")) << script;
    std::vector<std::string> args{"--headless",
                                  "--profile",
                                  (dir / name).string(),
                                  "--seed",
                                  "7",
                                  "--host",
                                  host,
                                  "--script",
                                  (dir / (name + ".txt")).string(),
                                  "--events",
                                  (dir / (name + ".jsonl")).string()};
    args.insert(args.end(), more.begin(), more.end());
    GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    return ReadEvents(dir / (name + ".jsonl"));
  }
  // The frames of the events matching `match`, in order.
  template <class Match>
  static std::vector<long long> FramesOf(const std::vector<nlohmann::json>& events, Match match) {
    std::vector<long long> frames;
    for (const auto& e : events)
      if (match(e)) frames.push_back(e["frame"].get<long long>());
    return frames;
  }
  static bool Loading(const nlohmann::json& e, bool shown) {
    return e["kind"] == "screen" && e["name"] == "UI_Loading" && e["shown"] == shown;
  }
};

// The title stays up while its bar climbs; the game scene's loading screen takes the figure on from
// 80..89 (a quarter of a second, not the 100 frames from 0), swallows the tap made while it shows,
// then hides: the music starts and, past the upgrade tutorial, the banner shows, in that frame.
TEST_F(StartupScenario, TheLoadingScreenCarriesTheFigureCoversTheGameAndStartsTheMusicAndBanner) {
  WritePastTutorialProfile(dir / "past");
  const std::vector<nlohmann::json> events = Run("past",
                                                 "until screen UI_Loading timeout 10\n"
                                                 "tap\n"  // under the loading screen: no kick
                                                 "until screen UI_Loading timeout 5\n"
                                                 "wait 2.5\n"
                                                 "tap\n"
                                                 "until kick timeout 5\n"
                                                 "wait 0.5\n"
                                                 "quit\n");
  const auto shown = FramesOf(events, [](const auto& e) { return Loading(e, true); });
  const auto hidden = FramesOf(events, [](const auto& e) { return Loading(e, false); });
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_GE(shown[0], 90) << "the title showed for a second and a half at least";
  EXPECT_GE(hidden[0] - shown[0], 10) << "from a figure of 89 at most";
  EXPECT_LE(hidden[0] - shown[0], 21) << "from a figure of 80 at least";
  EXPECT_EQ(FramesOf(events, [](const auto& e) { return e["kind"] == "state" && e["state"] == "Normal"; }).front(),
            shown[0])
      << "the loading screen covers the game from its first frame";

  const auto kicks = FramesOf(events, [](const auto& e) { return e["kind"] == "kick"; });
  ASSERT_EQ(kicks.size(), 1u) << "the tap under the loading screen kicked";
  EXPECT_GT(kicks[0], hidden[0] + 140);

  EXPECT_EQ(FramesOf(events, [](const auto& e) { return e["kind"] == "music" && e["on"] == true; }),
            std::vector<long long>{hidden[0]});
  EXPECT_EQ(FramesOf(events, [](const auto& e) { return e["kind"] == "host" && e["name"] == "bannerShown"; }),
            std::vector<long long>{hidden[0]});
}

// The game scene's first frame is under its loading screen: a tap in the frames that follow, made
// as soon as the game's state is known, reaches no kick (it used to kick from under the bar).
TEST_F(StartupScenario, ATapAsTheGameSceneArrivesDoesNotKick) {
  WritePastTutorialProfile(dir / "early");
  const std::vector<nlohmann::json> events = Run("early", "until state Normal timeout 10\ntap\nwait 1\nquit\n", "none");
  EXPECT_TRUE(FramesOf(events, [](const auto& e) { return e["kind"] == "kick"; }).empty());
}

// The start scene's first frame clears the reminder the last run left with the host (the game
// sets a new one once it runs); a first launch has none to clear.
TEST_F(StartupScenario, ALaunchClearsTheNotificationTheLastRunSet) {
  WritePastTutorialProfile(dir / "twice");
  auto host = [](const std::vector<nlohmann::json>& events, const std::string& name) {
    return FramesOf(events, [&](const auto& e) { return e["kind"] == "host" && e["name"] == name; });
  };
  const std::string script = "until state Normal timeout 10\nwait 0.5\nquit\n";
  const std::vector<nlohmann::json> first = Run("twice", script);
  EXPECT_TRUE(host(first, "notificationCleared").empty());
  EXPECT_EQ(host(first, "notificationSet").size(), 1u);
  const std::vector<nlohmann::json> second = Run("twice", script);
  EXPECT_EQ(host(second, "notificationCleared"), std::vector<long long>{1});
}

// On a first run the banner waits for the end of the upgrade tutorial; the music does not.
TEST_F(StartupScenario, AFirstRunStartsTheMusicButNotTheBanner) {
  const std::vector<nlohmann::json> events =
      Run("fresh", "until screen UI_Loading timeout 10\nuntil screen UI_Loading timeout 5\nwait 1\nquit\n");
  const auto hidden = FramesOf(events, [](const auto& e) { return Loading(e, false); });
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(FramesOf(events, [](const auto& e) { return e["kind"] == "music" && e["on"] == true; }),
            std::vector<long long>{hidden[0]});
  EXPECT_TRUE(
      FramesOf(events, [](const auto& e) { return e["kind"] == "host" && e["name"] == "bannerShown"; }).empty());
}

// A kick past 2000 m from a profile with ball 1 unlocks balls 2 to 5 after its reset: one unlock
// event and one first-win analytics event per ball.
TEST_F(StartupScenario, ARecordKickUnlockingBallsTwoToFiveIsOneUnlockEventPerBall) {
  WritePastTutorialProfile(dir / "strong", {{"Stength_Level", "30"}});
  const std::vector<nlohmann::json> events = Run("strong",
                                                 "until state Normal timeout 10\n"
                                                 "wait 2.5\n"
                                                 "tap\n"
                                                 "until land timeout 120\n"
                                                 "until screen UI_Accounts timeout 15\n"
                                                 "wait 1\n"
                                                 "click collectButton\n"
                                                 "until unlock 5 timeout 30\n"
                                                 "wait 1\n"
                                                 "quit\n",
                                                 "none");
  double landing = 0;
  std::vector<long long> unlocked, firstWins;
  for (const auto& e : events) {
    if (e["kind"] == "land") landing = e["z"].get<double>();
    if (e["kind"] == "unlock") unlocked.push_back(e["ball"].get<long long>());
    if (e["kind"] == "analytics" && e["name"] == "level_FirstWin")
      firstWins.push_back(std::stoll(e["value"].get<std::string>()));
  }
  EXPECT_GE(landing, 2000.0);
  EXPECT_LT(landing, 3000.0);
  EXPECT_EQ(unlocked, (std::vector<long long>{2, 3, 4, 5}));
  EXPECT_EQ(firstWins, (std::vector<long long>{300, 500, 1000, 2000})) << "the stage of each ball";
  EXPECT_EQ(StoredValue(dir / "strong", "HasBallMaxID"), "5");
}

// The kick cycle's analytics as the running game sends them: the swing's angle at the tap, the
// ground coin the first Perfect kick of seed 7 takes (its road piece and spawn point), the stage
// when the result shows, and on the installation's first loss of focus the first-play pair, once:
// the second loss of focus and the quit send no more.
TEST_F(StartupScenario, AKickAndTheFirstLossOfFocusSendTheirAnalytics) {
  WritePastTutorialProfile(dir / "analytics");
  const std::vector<nlohmann::json> events = Run("analytics",
                                                 "until state Normal timeout 10\n"
                                                 "wait 2.5\n"
                                                 "tap\n"
                                                 "until land timeout 120\n"
                                                 "until screen UI_Accounts timeout 15\n"
                                                 "focus lost\n"
                                                 "wait 0.5\n"
                                                 "focus gained\n"
                                                 "wait 0.5\n"
                                                 "focus lost\n"
                                                 "wait 0.5\n"
                                                 "quit\n");
  std::vector<std::string> sent;  // title/name=value, in order
  for (const auto& e : events)
    if (e["kind"] == "analytics")
      sent.push_back(e["title"].get<std::string>() + "/" + e["name"].get<std::string>() + "=" +
                     e["value"].get<std::string>());
  const std::vector<std::string> expected{"Play/PlayAngle=0", "ItemTools/Road_1=Point_12", "Level/level_Start=300",
                                          "First/First_time=15-30", "First/First_level=300"};
  EXPECT_EQ(sent, expected);
}

// "focus lost", "clock +7200", "focus gained" on consecutive lines: the game is away two hours and
// offers an hour's gold (972 at levels 1/1/1), paid by the collect button. Written as a script's
// last lines, the gained focus still reaches the game, which opens the offline dialog.
TEST_F(StartupScenario, TwoHoursBetweenFocusLostAndGainedPayTheOfflineGold) {
  const std::vector<std::string> clock{"--clock", "1800000000"};
  const std::string away = "until state Normal timeout 10\nwait 1\nfocus lost\nclock +7200\nfocus gained\n";
  WritePastTutorialProfile(dir / "collected");
  std::vector<nlohmann::json> events =
      Run("collected", away + "until screen UI_Accounts timeout 5\nwait 1\nclick collectButton\nwait 2\nquit\n", "none",
          clock);
  std::vector<long long> offline;
  for (const auto& e : events)
    if (e["kind"] == "gold" && e["source"] == "offline") offline.push_back(e["delta"].get<long long>());
  EXPECT_EQ(offline, std::vector<long long>{972});

  WritePastTutorialProfile(dir / "ending");
  events = Run("ending", away, "none", clock);
  EXPECT_EQ(FramesOf(events, [](const auto& e) { return e["kind"] == "screen" && e["name"] == "UI_Accounts"; }).size(),
            1u)
      << "the focus came back before the run ended";
}

}  // namespace
