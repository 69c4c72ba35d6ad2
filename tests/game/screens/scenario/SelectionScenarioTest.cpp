// The character and arrow screens through the game binary: a veteran profile with every
// character unlocked chooses a character and an arrow by the cells' names, previews a locked
// arrow and closes, then kicks; the kick is made by the choices, which the profile holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

class SelectionScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-selection");
  fs::path profile = dir / "profile";
  void TearDown() override { fs::remove_all(dir); }

  GameRun Run(const std::string& script, const std::string& events) {
    std::ofstream(dir / "script.txt") << script;
    return RunGame({"--headless", "--profile", profile.string(), "--seed", "7", "--host", "none", "--script",
                    (dir / "script.txt").string(), "--events", (dir / events).string()},
                   dir);
  }
  int Stored(const std::string& key) {
    const std::string value = StoredValue(profile, key);
    return value.empty() ? -1 : std::stoi(value);
  }
};

TEST_F(SelectionScenario, TheChosenCharacterAndArrowMakeTheNextKick) {
  // Past the tutorials, stars for every character, balls up to 9 (arrows 0 to 3).
  WritePastTutorialProfile(profile, {{"TargetMissionValue", "60"}, {"HasBallMaxID", "9"}});
  const std::string script =
      "wait 4\n"
      "click characterButton\nwait 1.3\nclick character3\nwait 0.5\nclick characterBack\nwait 1.3\n"
      "click arrowButton\nwait 1\nclick arrow2\nwait 0.5\n"
      "click arrow5\nwait 0.5\n"  // locked: previewed only
      "click arrowBack\nwait 1.2\n"
      "tap\nuntil land timeout 90\nquit\n";
  GameRun run = Run(script, "events.jsonl");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<nlohmann::json> kicks;
  std::vector<std::string> shown, analytics;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) {
    if (e["kind"] == "kick") kicks.push_back(e);
    if (e["kind"] == "screen" && e["shown"].get<bool>()) shown.push_back(e["name"]);
    if (e["kind"] == "analytics" && (e["title"] == "Character" || e["title"] == "Arrow"))
      analytics.push_back(e["title"].get<std::string>() + " " + e["value"].get<std::string>());
  }
  EXPECT_NE(std::find(shown.begin(), shown.end(), "UI_Character"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "UI_Arrow"), shown.end());
  // First choices of a newly unlocked character (ID "4") and arrow.
  EXPECT_EQ(analytics, (std::vector<std::string>{"Character 4", "Arrow 2"}));
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0]["character"], 3);
  EXPECT_EQ(kicks[0]["arrow"], 2);  // the locked preview was put back on closing
  EXPECT_EQ(kicks[0]["ball"], 1);
  EXPECT_EQ(Stored("CurCharacter"), 3);
  EXPECT_EQ(Stored("CurrentArrow"), 2);
  EXPECT_EQ(Stored("CharacterState4"), 2);
  EXPECT_EQ(Stored("missionvalue33"), 1);  // a new character chosen counts for its mission
}

TEST_F(SelectionScenario, AProfileWithChoicesOutOfRangePlaysWithTheFirstOnes) {
  WritePastTutorialProfile(profile, {{"CurCharacter", "99"}, {"CurrentArrow", "-1"}});
  GameRun run = Run("wait 4\ntap\nwait 1\nquit\n", "events.jsonl");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int character = -1, arrow = -1;
  for (const auto& e : ReadEvents(dir / "events.jsonl"))
    if (e["kind"] == "kick") {
      character = e["character"];
      arrow = e["arrow"];
    }
  EXPECT_EQ(character, 0);
  EXPECT_EQ(arrow, 0);
  // One line for each, however often the choices are read.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("profile key \"CurCharacter\" held 99"), 1) << run.err;
  EXPECT_EQ(count("profile key \"CurrentArrow\" held -1"), 1) << run.err;
  EXPECT_EQ(Stored("CurCharacter"), 0);
  EXPECT_EQ(Stored("CurrentArrow"), 0);
}

}  // namespace
