/*
 * Plays scripts through the game binary to check what an upgrade changes: the stored level, the
 * gold, the reported events and the length of the kick. A test first writes a profile into the
 * folder named after the run, then Run launches the game on it and returns the parsed events, and
 * StoredValue reads what the game left in the profile. Conclusions come from comparing two runs
 * that differ in one thing: levels bought or not, a video watched or skipped. The fixed seed and
 * equally long scripts keep the rest of the two runs alike.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

class UpgradeScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-upgrade");
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script on a profile folder of its own; the events come back parsed.
  std::vector<nlohmann::json> Run(const std::string& name, const std::string& script, const std::string& host) {
    // The name ties the files together: name.txt is the script, name.jsonl the events and the
    // folder name the profile, so a prepared profile must be written to dir / name before this
    // call.
    std::ofstream(dir / (name + ".txt")) << script;
    GameRun run = RunGame({"--headless", "--profile", (dir / name).string(), "--seed", "7", "--host", host, "--script",
                           (dir / (name + ".txt")).string(), "--events", (dir / (name + ".jsonl")).string()},
                          dir);
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    return ReadEvents(dir / (name + ".jsonl"));
  }
};

// One upgradable property: the button that opens its tab, the profile key of its level and the
// name of the analytics event its upgrade reports.
struct Property {
  const char* tab;
  const char* key;
  const char* analytics;
};

// Three levels bought with 5,000 gold, then the same tap as on level 1: the kick goes farther.
TEST_F(UpgradeScenario, ThreeBoughtLevelsMakeTheSameKickLandFarther) {
  const Property properties[] = {{"powerTab", "Stength_Level", "strength_tap"},
                                 {"speedTab", "Speed_Level", "speed_tap"},
                                 {"elasticityTab", "Elasticity_Level", "bounciness_tap"}};
  for (const Property& p : properties) {
    SCOPED_TRACE(p.tab);
    const std::string tab = p.tab;
    // The tap on the open tab changes nothing and takes as long as a click on the button, so both
    // runs kick at the same moment of the swing.
    auto script = [&tab](const std::string& click) {
      return "until state Normal timeout 10\nwait 0.5\nclick " + tab + "\nwait 0.4\n" + click + click + click +
             "wait 1.1\ntap\nuntil land timeout 120\nquit\n";
    };
    const std::string buyer = tab + "-buy", base = tab + "-base";
    WritePastTutorialProfile(dir / buyer, {}, {{"GoldLong", "5000"}});
    WritePastTutorialProfile(dir / base, {}, {{"GoldLong", "5000"}});
    std::vector<nlohmann::json> bought = Run(buyer, script("click upgradeCollider\n"), "none");
    std::vector<nlohmann::json> plain = Run(base, script("click " + tab + "\n"), "none");

    // Three purchases take level 1 to 4. The other run bought nothing, so the key was never stored
    // and reads as empty.
    EXPECT_EQ(StoredValue(dir / buyer, p.key), "4");
    EXPECT_EQ(StoredValue(dir / base, p.key), "");
    std::vector<long long> deltas;
    long long balance = -1;
    int taps = 0;
    for (const auto& e : bought) {
      if (e["kind"] == "gold" && e["source"] == "upgrade") {
        deltas.push_back(e["delta"].get<long long>());
        balance = e["balance"].get<long long>();
      }
      if (e["kind"] == "analytics" && e["title"] == "Upgrade" && e["name"] == p.analytics) ++taps;
    }
    EXPECT_EQ(deltas, (std::vector<long long>{-270, -324, -388}));
    // The balance kept is that of the last purchase: 270 + 324 + 388 = 982, which leaves 4018 of
    // the 5000.
    EXPECT_EQ(balance, 5000 - 982);
    EXPECT_EQ(taps, 3);
    // Gives the distance of the first landing, or -1 if there was none. The ASSERT below stops on
    // a missing landing in the plain run, and a missing one in the other run fails the final
    // comparison.
    auto landing = [](const std::vector<nlohmann::json>& events) {
      for (const auto& e : events)
        if (e["kind"] == "land") return e["z"].get<double>();
      return -1.0;
    };
    auto kickFrame = [](const std::vector<nlohmann::json>& events) {
      for (const auto& e : events)
        if (e["kind"] == "kick") return e["frame"].get<long long>();
      return -1LL;
    };
    ASSERT_GT(landing(plain), 0.0);
    // The kick depends on the moment of the swing, so the distances can be compared only if both
    // taps fell on the same frame.
    EXPECT_EQ(kickFrame(bought), kickFrame(plain)) << "the same tap";
    EXPECT_GT(landing(bought), landing(plain));
  }
}

// The desktop host offers the free upgrade once its first video is ready (the countdown was at
// its last kick cycle); watched, the level comes for nothing; skipped, nothing comes and the offer
// stays.
TEST_F(UpgradeScenario, TheFreeUpgradeIsTakenByWatchingTheDesktopHostsVideo) {
  const std::string before = "until host VideoAdsReadyCallBack timeout 10\nwait 0.5\nclick upgradeCollider\nwait 1\n";
  // 50 gold is less than the 270 the first level costs, so a level gained here can't have been
  // bought.
  WritePastTutorialProfile(dir / "watched", {{"CurFreeUpgradeTime", "1"}}, {{"GoldLong", "50"}});
  WritePastTutorialProfile(dir / "skipped", {{"CurFreeUpgradeTime", "1"}}, {{"GoldLong", "50"}});
  std::vector<nlohmann::json> watched =
      Run("watched", before + "until host VideoAdsClosedCallBack timeout 20\nwait 0.5\nquit\n", "desktop");
  // This tap goes to a point on the screen, not to a named button, and makes the host report a
  // skip instead of a finished video.
  std::vector<nlohmann::json> skipped = Run("skipped", before + "tap 405 48\nwait 1\nquit\n", "desktop");

  EXPECT_EQ(StoredValue(dir / "watched", "Stength_Level"), "2");
  EXPECT_EQ(StoredValue(dir / "watched", "GoldLong"), "50");
  EXPECT_EQ(StoredValue(dir / "skipped", "Stength_Level"), "");
  EXPECT_EQ(StoredValue(dir / "skipped", "GoldLong"), "50");
  EXPECT_EQ(StoredValue(dir / "skipped", "CurFreeUpgradeTime"), "11") << "the countdown restarts at the request";
  auto count = [](const std::vector<nlohmann::json>& events, const char* name, const char* value) {
    int n = 0;
    for (const auto& e : events) n += e["kind"] == "analytics" && e["name"] == name && e["value"] == value ? 1 : 0;
    return n;
  };
  auto hostSaid = [](const std::vector<nlohmann::json>& events, const char* name) {
    for (const auto& e : events)
      if (e["kind"] == "host" && e["name"] == name) return true;
    return false;
  };
  EXPECT_TRUE(hostSaid(skipped, "VideoAdsSkipCallBack"));
  EXPECT_FALSE(hostSaid(skipped, "VideoAdsClosedCallBack"));
  // The offer and the tap on it are reported once in both runs, whatever becomes of the video.
  // Neither run may contain a gold event of any source.
  for (const auto* events : {&watched, &skipped}) {
    EXPECT_EQ(count(*events, "Ads2_show", "upgrade"), 1);
    EXPECT_EQ(count(*events, "strength_tap", "adUpgrade"), 1);
    for (const auto& e : *events) EXPECT_NE(e["kind"], "gold") << e.dump();
  }
}

}  // namespace
