// The mission screen through the game binary: a veteran profile opens it, claims a tier by its
// button's name, and the stream and the profile show the payout, the analytics and the stage.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

class MissionScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-missions");
  fs::path profile = dir / "profile";
  void TearDown() override { fs::remove_all(dir); }

  GameRun Run(const std::string& script, const std::string& events = "events.jsonl") {
    std::ofstream(dir / "script.txt") << script;
    return RunGame({"--headless", "--profile", profile.string(), "--seed", "7", "--host", "none", "--script",
                    (dir / "script.txt").string(), "--events", (dir / events).string()},
                   dir);
  }
  // A profile that has played for a while: past the tutorials, some gold, `stars` stars, and the
  // kick mission's counter at `kicks`.
  void Veteran(int kicks, int stars = 3) {
    WritePastTutorialProfile(profile,
                             {{"TargetMissionValue", std::to_string(stars)},
                              {"HasBallMaxID", "4"},
                              {"missionvalue11", std::to_string(kicks)},
                              {"missionstate11", "0"}},
                             {{"GoldLong", "5000"}});
  }
  int Stored(const std::string& key) {
    const std::string value = StoredValue(profile, key);
    return value.empty() ? -1 : std::stoi(value);
  }
};

const char* kOpen = "click missionButton\nwait 1\n";
const char* kClose = "click missionBack\nwait 1\n";

TEST_F(MissionScenario, AClaimPaysTheTierReportsItAndTheNextTierFollows) {
  Veteran(60);  // past the first two tiers: 10 and 50 kicks
  const std::string script = std::string("wait 4\n") + kOpen + "click claim11\nwait 1\n" + kClose + kOpen +
                             "click claim11\nwait 1\n" + kClose + "quit\n";
  GameRun run = Run(script);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<long long> paid;
  std::vector<std::string> stages, totals;
  int shown = 0, hidden = 0;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) {
    if (e["kind"] == "gold" && e["source"] == "mission") paid.push_back(e["delta"].get<long long>());
    if (e["kind"] == "analytics" && e["title"] == "Mission") {
      if (e["name"] == "complete11") stages.push_back(e["value"]);
      if (e["name"] == "completeAll") totals.push_back(e["value"]);
    }
    if (e["kind"] == "screen" && e["name"] == "UI_Mission") (e["shown"].get<bool>() ? shown : hidden) += 1;
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 2);
  // The first tier's reward, then the second's: the reopened screen showed the next tier.
  EXPECT_EQ(paid, (std::vector<long long>{150, 400}));
  EXPECT_EQ(stages, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(totals, (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(Stored("missionstate11"), 2);
  EXPECT_EQ(Stored("TargetMissionValue"), 5);
}

TEST_F(MissionScenario, AfterTheClaimTheNextTierIsStillAheadAndHasNoButton) {
  Veteran(12);  // the first tier only
  GameRun run = Run(std::string("wait 4\n") + kOpen + "click claim11\nwait 1\n" + kClose + "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Stored("missionstate11"), 1);
  EXPECT_EQ(Stored("TargetMissionValue"), 4);
  // Reopened, the line shows the second tier (50 kicks) without a claim button.
  GameRun again = Run(std::string("wait 4\n") + kOpen + "click claim11\nquit\n", "again.jsonl");
  EXPECT_EQ(again.exitCode, 3) << again.err;
  EXPECT_NE(again.err.find("claim11"), std::string::npos) << again.err;
  EXPECT_EQ(Stored("missionstate11"), 1);
}

TEST_F(MissionScenario, ClaimingTheStarThatUnlocksAPlayerCelebratesAndStoresTheUnlock) {
  Veteran(12, 5);  // Mia needs 6
  GameRun run = Run(std::string("wait 4\n") + kOpen + "click claim11\nwait 3.5\n" + kClose + "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int unlockSounds = 0;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) unlockSounds += e["kind"] == "sound" && e["name"] == "Unlock";
  EXPECT_EQ(unlockSounds, 1);
  EXPECT_EQ(Stored("CharacterState2"), 1);
  EXPECT_EQ(Stored("TargetMissionValue"), 6);
}

}  // namespace
