// The first-run tutorial through the game binary: a fresh profile is taught the kick, then the
// upgrade, then the tap bounce; a quit in the middle of a step shows that step again next time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

// Scripts, event logs and profiles of a test share one folder that TearDown removes, so stored
// values have to be read before the test body ends. Run plays a script through the binary and
// returns its events; States and Count reduce them to what the tests compare.
class Tutorial : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-tutorial");
  void TearDown() override { fs::remove_all(dir); }

  // Two runs in one test need different names, or the second overwrites the script and event log
  // of the first. The profile is passed apart from the name, so a second launch can go on with the
  // profile the first one left.
  std::vector<nlohmann::json> Run(const std::string& name, const std::string& script, const fs::path& profile) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir / (name + ".txt")) << script;
    GameRun run = RunGame({"--headless", "--profile", profile.string(), "--seed", "7", "--host", "desktop", "--script",
                           (dir / (name + ".txt")).string(), "--events", (dir / (name + ".jsonl")).string()},
                          dir);
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    return ReadEvents(dir / (name + ".jsonl"));
  }
  static std::vector<std::string> States(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> states;
    for (const auto& e : events)
      if (e["kind"] == "state") states.push_back(e["state"]);
    return states;
  }
  static int Count(const std::vector<nlohmann::json>& events, const char* name, const char* value) {
    int n = 0;
    // The kind is tested first because a const json object must not be indexed with a key it
    // lacks, and name and value are read on analytics events alone. The value is compared as text:
    // a numeric 1 in an event would not match "1".
    for (const auto& e : events) n += e["kind"] == "analytics" && e["name"] == name && e["value"] == value;
    return n;
  }
};

TEST_F(Tutorial, AFreshProfileIsTaughtTheKickThenTheUpgradeAndThenEarnsOffline) {
  const std::string script =
      "until state Normal timeout 10\n"  // the game scene's first frame
      "wait 2\n"
      "tap\n"  // the kick step's tap kicks
      "until land timeout 120\n"
      "until screen UI_Accounts timeout 15\n"
      "wait 1\n"
      "click collectButton\n"
      "until state Guide timeout 30\n"  // the reset shows the upgrade step
      "wait 1\n"
      "click upgradeCollider\n"
      "wait 1\n"
      "focus lost\n"
      "clock +7200\n"
      "focus gained\n"
      "until screen UI_Accounts timeout 10\n"
      "wait 1\n"
      "click collectButton\n"
      "wait 2\n"
      "quit\n";
  const fs::path profile = dir / "profile";
  std::vector<nlohmann::json> events = Run("first-run", script, profile);
  const std::vector<std::string> states = States(events);
  // The start-up reset reports Normal in the frame the kick step takes the game.
  ASSERT_GE(states.size(), 5u);
  // Normal at the start, Guide for the kick step, Run after the tap, then Normal and Guide as
  // collecting the reward resets the scene into the upgrade step. Later changes are covered by the
  // check of the last state.
  EXPECT_EQ((std::vector<std::string>(states.begin(), states.begin() + 5)),
            (std::vector<std::string>{"Normal", "Guide", "Run", "Normal", "Guide"}));
  EXPECT_EQ(states.back(), "Normal") << "the upgrade ended the step";
  int lands = 0;
  std::vector<std::string> sources;
  for (const auto& e : events) {
    lands += e["kind"] == "land";
    if (e["kind"] == "gold") sources.push_back(e["source"]);
  }
  EXPECT_EQ(lands, 1);
  EXPECT_EQ(Count(events, "Turorial_show", "1"), 1);
  EXPECT_EQ(Count(events, "Turorial_Complete", "1"), 1);
  EXPECT_EQ(Count(events, "Turorial_show", "3"), 1);
  EXPECT_EQ(Count(events, "Turorial_Complete", "3"), 1);
  EXPECT_EQ(Count(events, "strength_tap", "1"), 1);
  EXPECT_NE(std::find(sources.begin(), sources.end(), "upgrade"), sources.end());
  EXPECT_EQ(sources.back(), "offline") << "two hours away pay once the tutorial is over";
  EXPECT_EQ(StoredValue(profile, "Guide_Swing"), "0");
  EXPECT_EQ(StoredValue(profile, "Guide_Upgrade"), "0");
  EXPECT_NE(StoredValue(profile, "Guide_Click_Reward"), "0") << "still pending: taught in the next flight";
  // One click on the upgrade button takes the level from 1 to 2.
  EXPECT_EQ(StoredValue(profile, "Stength_Level"), "2");
  bool banner = false;
  for (const auto& e : events) banner = banner || (e["kind"] == "host" && e["name"] == "bannerShown");
  EXPECT_TRUE(banner) << "the banner comes once the upgrade step is over";
}

TEST_F(Tutorial, TheNextFlightTeachesTheTapBounceWhileTimeStands) {
  const fs::path profile = dir / "profile";
  WritePastTutorialProfile(profile, {{"Guide_Click_Reward", "1"}});
  const std::string script =
      "until state Normal timeout 10\nwait 2\ntap\n"
      "until state Guide timeout 60\n"
      "wait 2\n"  // the flight stands still: no landing while the step shows
      "tap\n"
      "until land timeout 120\n"
      "quit\n";
  std::vector<nlohmann::json> events = Run("bounce", script, profile);
  // The second Run is the same flight going on after the tap. No Normal follows, because the
  // script quits at the landing, before a reset.
  EXPECT_EQ(States(events), (std::vector<std::string>{"Normal", "Run", "Guide", "Run"}));
  EXPECT_EQ(Count(events, "Turorial_show", "2"), 1);
  EXPECT_EQ(Count(events, "Turorial_Complete", "2"), 1);
  EXPECT_EQ(StoredValue(profile, "Guide_Click_Reward"), "0");
  // Event times are seconds, turned into whole milliseconds here. The script waits 2 s on the
  // step, so about 2000 is expected and 1900 leaves room for a few frames. With both events absent
  // the difference is 0, which fails.
  long long guideAt = -1, tapAt = -1;
  for (const auto& e : events) {
    if (e["kind"] == "analytics" && e["name"] == "Turorial_show") guideAt = e["t"].get<double>() * 1000;
    if (e["kind"] == "analytics" && e["name"] == "Turorial_Complete") tapAt = e["t"].get<double>() * 1000;
  }
  EXPECT_GE(tapAt - guideAt, 1900) << "the step waited for the tap";
}

// A quit in the middle of each step: the profile keeps the step pending, and the next launch
// shows it again.
TEST_F(Tutorial, AQuitInTheMiddleOfAStepShowsThatStepAgain) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> flags;
    std::string toStep;  // script up to the step showing
    const char* step;
    const char* flag;
  };
  // The bounce step shows only in flight, so its script has to kick first; the other two steps
  // show before a kick.
  const std::string kick = "until state Normal timeout 10\nwait 2\ntap\n";
  const Case cases[] = {
      {"kick",
       {{"Guide_Swing", "1"}, {"Guide_Click_Reward", "1"}, {"Guide_Upgrade", "1"}},
       "until state Normal timeout 10\nwait 1\n",
       "1",
       "Guide_Swing"},
      {"upgrade",
       {{"Guide_Click_Reward", "1"}, {"Guide_Upgrade", "1"}},
       "until state Normal timeout 10\nwait 1\n",
       "3",
       "Guide_Upgrade"},
      {"bounce",
       {{"Guide_Click_Reward", "1"}},
       kick + "until state Guide timeout 60\nwait 1\n",
       "2",
       "Guide_Click_Reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own profile folder, and both launches of the case share it: the second can
    // know of the pending step only from what the first left stored.
    const fs::path profile = dir / c.name;
    WritePastTutorialProfile(profile, c.flags, {{"GoldLong", "1000"}});
    std::vector<nlohmann::json> first = Run(std::string(c.name) + "-1", c.toStep + "quit\n", profile);
    EXPECT_EQ(Count(first, "Turorial_show", c.step), 1);
    EXPECT_EQ(Count(first, "Turorial_Complete", c.step), 0) << "quit while the step showed";
    EXPECT_EQ(StoredValue(profile, c.flag), "1");
    std::vector<nlohmann::json> again = Run(std::string(c.name) + "-2", c.toStep + "quit\n", profile);
    EXPECT_EQ(Count(again, "Turorial_show", c.step), 1);
    EXPECT_EQ(Count(again, "Turorial_Complete", c.step), 0);
  }
}

TEST_F(Tutorial, AProfileWhoseFlagsWereClearedPlaysWithoutIt) {
  const fs::path profile = dir / "profile";
  WritePastTutorialProfile(profile);
  std::vector<nlohmann::json> events = Run(
      "cleared",
      "until state Normal timeout 10\nwait 2\ntap\nuntil land timeout 120\nuntil screen UI_Accounts timeout 15\nquit\n",
      profile);
  // The script quits on the reward screen without collecting, so the reset that would report
  // Normal again doesn't come.
  EXPECT_EQ(States(events), (std::vector<std::string>{"Normal", "Run"}));
  // Counts can't be negative, so a sum of 0 means that none of the three steps was shown.
  EXPECT_EQ(
      Count(events, "Turorial_show", "1") + Count(events, "Turorial_show", "2") + Count(events, "Turorial_show", "3"),
      0);
}

}  // namespace
