// The ball collection through the game binary: a veteran whose record reaches four locked balls
// kicks; after the reset the screen celebrates the last of them, then the player picks ball 3 and
// kicks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"
#include "game/progression/Economy.h"

namespace fs = std::filesystem;

namespace {

class BallCollection : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-balls");
  void TearDown() override { fs::remove_all(dir); }

  // A profile past the tutorials with a record of 2600 m and only ball 1.
  void Veteran() {
    WritePastTutorialProfile(dir / "profile", {{"MaxDistance", "2600"}, {"HasBallMaxID", "1"}, {"CurBall", "1"}},
                             {{"GoldLong", "5000"}});
  }
  int Stored(const std::string& key) {
    const std::string value = StoredValue(dir / "profile", key);
    return value.empty() ? -1 : std::stoi(value);
  }
};

TEST_F(BallCollection, TheVeteransUnlocksAreCelebratedAndThePickedBallFlies) {
  Veteran();
  const std::string script =
      "wait 3\n"
      "tap\n"
      "until land timeout 120\n"
      "until screen UI_Accounts timeout 15\n"
      "wait 1\n"
      "click collectButton\n"
      // The screen opens by itself after the reset, and closes by itself after the celebration.
      "until screen UI_Ball timeout 30\n"
      "until screen UI_Ball timeout 30\n"
      "wait 1\n"
      "click ballButton\n"
      "wait 1\n"
      "click ball3\n"
      "wait 0.5\n"
      "click UI_Ball/ball3\n"  // the selected ball again: the screen closes
      "until screen UI_Ball timeout 5\n"
      "wait 2.5\n"
      "tap\n"
      "until land timeout 120\n"
      "until screen UI_Accounts timeout 15\n"
      "wait 1\n"
      "click collectButton\n"
      "until state Normal timeout 90\n"
      "wait 1\n"
      "quit\n";
  std::ofstream(dir / "script.txt") << script;
  const GameRun run = RunGame({"--headless", "--profile", (dir / "profile").string(), "--seed", "7", "--host", "none",
                               "--script", (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<nlohmann::json> events = ReadEvents(dir / "events.jsonl");

  // In order: the first kick with ball 1 and its landing; the silent unlocks 2-4 and the screen
  // opening by itself; ball 5 stored by its celebration; the screen closing; opened and closed by
  // the player; the kick with ball 3 and its pay.
  std::vector<std::string> story;
  std::vector<int> unlocks, kickedBalls, landings, kickPay;
  for (const auto& e : events) {
    const std::string kind = e["kind"];
    if (kind == "kick") {
      kickedBalls.push_back(e["ball"].get<int>());
      story.push_back("kick " + std::to_string(kickedBalls.back()));
    } else if (kind == "land") {
      landings.push_back(static_cast<int>(e["z"].get<double>()));
      story.push_back("land");
    } else if (kind == "unlock") {
      unlocks.push_back(e["ball"].get<int>());
      story.push_back("unlock " + std::to_string(unlocks.back()));
    } else if (kind == "screen" && e["name"] == "UI_Ball") {
      story.push_back(e["shown"].get<bool>() ? "open" : "closed");
    } else if (kind == "gold" && e["source"] == "kick") {
      kickPay.push_back(e["delta"].get<int>());
    }
  }
  const std::vector<std::string> expected = {"kick 1",   "land",   "unlock 2", "unlock 3", "unlock 4", "open",
                                             "unlock 5", "closed", "open",     "closed",   "kick 3",   "land"};
  EXPECT_EQ(story, expected);
  EXPECT_EQ(unlocks, (std::vector<int>{2, 3, 4, 5})) << "one event per ball";

  // The profile: ball 3 in play, five balls unlocked.
  EXPECT_EQ(Stored("CurBall"), 3);
  EXPECT_EQ(Stored("HasBallMaxID"), 5);
  // Both kicks were short of the record, so the first paid with ball 1's bonus and the second
  // with ball 5's, the highest, not ball 3's.
  ASSERT_EQ(landings.size(), 2u);
  ASSERT_EQ(kickPay.size(), 2u);
  EXPECT_LT(landings[1], 2600);
  EXPECT_EQ(kickPay[0], Economy::GetFinalReward(landings[0], 1));
  EXPECT_EQ(kickPay[1], Economy::GetFinalReward(landings[1], 5));
  EXPECT_NE(kickPay[1], Economy::GetFinalReward(landings[1], 3));
}

TEST_F(BallCollection, AClickOnABallScrolledOutOfViewFailsTheScriptAndADragBringsItIn) {
  Veteran();
  const std::string tail = "wait 1\nquit\n";
  const std::string open = "wait 3\nclick ballButton\nwait 1\n";
  std::ofstream(dir / "far.txt") << open + "click ball70\n" + tail;
  GameRun run = RunGame(
      {"--headless", "--profile", (dir / "profile").string(), "--host", "none", "--script", (dir / "far.txt").string()},
      dir);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("no active interface object named 'ball70'"), std::string::npos) << run.err;

  std::ofstream(dir / "drag.txt") << open + "drag 300 700 300 100 0.1\nwait 1.5\ndrag 300 700 300 100 0.1\nwait 1.5\n" +
                                         "drag 300 700 300 100 0.1\nwait 1.5\ndrag 300 700 300 100 0.1\nwait 2\n" +
                                         "click ball70\n" + tail;
  run = RunGame({"--headless", "--profile", (dir / "profile").string(), "--host", "none", "--script",
                 (dir / "drag.txt").string()},
                dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Stored("CurBall"), 1) << "ball 70 is locked: the click reached it and chose nothing";
}

}  // namespace
