// The menu's dialogs through the game binary: the settings' switches reach the profile, the
// credits open and close, the back key asks before quitting and yes ends the run cleanly with the
// profile saved; the rating prompt shows once in a run of thirty kick cycles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

// One kick cycle with the taps of the twenty-kick scenarios (`k` from 0).
std::string Cycle(int k, const std::string& beforeTap = "") {
  return beforeTap + "wait " + std::to_string(2.5 + 0.05 * (k % 20)) +
         "\ntap\nuntil land timeout 120\nuntil screen UI_Accounts timeout 15\nwait 1\nclick collectButton\n"
         "until state Normal timeout 90\n";
}

class MenuScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-menu");
  void TearDown() override {
    unsetenv("LONGSHOT_RATE_URL");
    unsetenv("LONGSHOT_AD_FILL");
    fs::remove_all(dir);
  }
  GameRun Run(const std::string& script, const std::map<std::string, std::string>& ints = {}) {
    WritePastTutorialProfile(dir / "profile", ints);
    std::ofstream(dir / "script.txt") << script;
    return RunGame({"--headless", "--profile", (dir / "profile").string(), "--seed", "7", "--script",
                    (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                   dir);
  }
  // "name:shown" of every screen event of the menu's dialogs, in order.
  std::vector<std::string> DialogEvents() {
    std::vector<std::string> seen;
    for (const auto& e : ReadEvents(dir / "events.jsonl")) {
      if (e["kind"] != "screen") continue;
      const std::string name = e["name"];
      if (name == "UI_Setting" || name == "UI_Credits" || name == "UI_Rate" || name == "UI_Quit")
        seen.push_back(name + (e["shown"].get<bool>() ? ":shown" : ":hidden"));
    }
    return seen;
  }
  bool Logged(const std::string& text) {
    for (const auto& e : ReadEvents(dir / "events.jsonl"))
      if (e["kind"] == "log" && e["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
  std::string Stored(const std::string& key) { return StoredValue(dir / "profile", key); }
};

TEST_F(MenuScenario, SwitchesCreditsAndTheQuitDialogThroughTheBackKey) {
  const std::string script =
      "wait 3\n"
      "click settingObj\nwait 0.5\n"
      "click Bgm_Sprite/Toggle_Back\nclick SoundEffect_Sprite/Toggle_Back\nwait 0.5\n"
      "click creditButton\nwait 1\n"
      "back\nwait 0.6\nback\nwait 0.6\n"
      "back\nwait 0.6\n"
      "click yesButton\n"
      // Never reached: yes ends the run.
      "wait 30\n";
  const GameRun run = Run(script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DialogEvents(), (std::vector<std::string>{"UI_Setting:shown", "UI_Credits:shown", "UI_Credits:hidden",
                                                      "UI_Setting:hidden", "UI_Quit:shown"}));
  EXPECT_EQ(Stored("IsBGMOn"), "0");
  EXPECT_EQ(Stored("IsSounEffectOn"), "0");
  EXPECT_TRUE(Logged("QuitGame"));
  EXPECT_FALSE(Logged("Credits: ")) << "the build's list of the open-source works is found";
  // The music went silent, and the run ended long before the script's last wait.
  bool musicOff = false;
  long long lastFrame = 0;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) {
    if (e["kind"] == "music" && e["on"] == false) musicOff = true;
    lastFrame = e["frame"].get<long long>();
  }
  EXPECT_TRUE(musicOff);
  EXPECT_LT(lastFrame, 60 * 12);
}

TEST_F(MenuScenario, AChangeMadeJustBeforeTheRunEndsIsInTheProfile) {
  // The window's close comes the frame after the tap on the switch.
  const GameRun run = Run("wait 3\nclick settingObj\nwait 0.5\nclick Push_Sprite/Toggle_Back\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Stored("IsNotificationOn"), "0");
}

TEST_F(MenuScenario, TheRatingPromptShowsOnceInThirtyKickCycles) {
  setenv("LONGSHOT_AD_FILL", "0", 1);  // no interstitial takes a tap
  setenv("LONGSHOT_RATE_URL", "https://example.org/longshot/rate", 1);
  std::string script = "wait 1\n";
  for (int k = 0; k < 15; ++k) script += Cycle(k);
  script += "until screen UI_Rate timeout 5\nwait 0.5\nclick rateButton\n";
  for (int k = 15; k < 31; ++k) script += Cycle(k);
  const GameRun run = Run(script + "wait 1\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DialogEvents(), (std::vector<std::string>{"UI_Rate:shown", "UI_Rate:hidden"}));
  int lands = 0, ratingPages = 0, landsBeforePrompt = -1;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) {
    lands += e["kind"] == "land";
    if (e["kind"] == "screen" && e["name"] == "UI_Rate" && e["shown"] == true) landsBeforePrompt = lands;
    ratingPages += e["kind"] == "host" && e["name"] == "open" && e["value"] == "https://example.org/longshot/rate";
  }
  EXPECT_EQ(landsBeforePrompt, 15) << "the prompt follows the fifteenth kick cycle";
  EXPECT_EQ(lands, 31);
  EXPECT_EQ(ratingPages, 1);
  EXPECT_EQ(Stored("HasRate"), "1");
}

TEST_F(MenuScenario, ARatingAddressThatIsNotAWebPageIsNeverOpened) {
  setenv("LONGSHOT_AD_FILL", "0", 1);
  setenv("LONGSHOT_RATE_URL", "file:///etc/passwd", 1);
  // One kick cycle left: the prompt is due at the first reset.
  const GameRun run =
      Run("wait 1\n" + Cycle(0) + "until screen UI_Rate timeout 5\nwait 0.5\nclick rateButton\nwait 1\nquit\n",
          {{"RateCount", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DialogEvents(), (std::vector<std::string>{"UI_Rate:shown", "UI_Rate:hidden"}));
  EXPECT_TRUE(Logged("LONGSHOT_RATE_URL=\"file:///etc/passwd\" is not an http:// or https:// address"));
  for (const auto& e : ReadEvents(dir / "events.jsonl"))
    EXPECT_FALSE(e["kind"] == "host" && e["name"] == "open") << e.dump();
}

}  // namespace
