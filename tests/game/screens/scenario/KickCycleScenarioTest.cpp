#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

// One kick: tap, the flight, the landing, the record line and the result dialog, closed with
// `button`, then the fade and the reset back to Normal.
std::string Cycle(const std::string& button) {
  return "wait 2.5\n"
         "tap\n"
         "until land timeout 90\n"
         "until screen UI_Accounts timeout 10\n"
         "wait 1\n"
         "click " +
         button +
         "\n"
         "until state Normal timeout 90\n";
}

class KickCycles : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-ui");
  void TearDown() override { fs::remove_all(dir); }

  // A profile past the tutorials (the first-run tutorial has its own scenario), with 300 gold.
  GameRun Run(const std::string& script, const std::string& host, const std::string& events) {
    WritePastTutorialProfile(dir / "profile");
    std::ofstream(dir / "script.txt") << script;
    return RunGame({"--headless", "--profile", (dir / "profile").string(), "--seed", "7", "--host", host, "--script",
                    (dir / "script.txt").string(), "--events", (dir / events).string()},
                   dir);
  }
  // The gold the profile holds.
  long long StoredGold() {
    sqlite3* db = nullptr;
    long long gold = -1;
    if (sqlite3_open_v2((dir / "profile" / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GoldLong'", -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        gold = std::stoll(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return gold;
  }
};

TEST_F(KickCycles, ThreeCyclesPayTheirRewardsAndReturnToNormal) {
  // Past the tutorial the adverts are paced: the second single collection, more than 30 s after
  // the start, is followed by the desktop host's interstitial, which takes taps until it closes.
  const std::string script = "until state Normal timeout 10\n" + Cycle("doubleButton") + Cycle("collectButton") +
                             "until host advertClosed timeout 20\n" + Cycle("collectButton") + "wait 1\nquit\n";
  GameRun run = Run(script, "desktop", "events.jsonl");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<nlohmann::json> events = ReadEvents(dir / "events.jsonl");
  long long balance = -1;
  int levelStarts = 0, lands = 0, doubles = 0, kicks = 0, dialogShown = 0, dialogHidden = 0, interstitials = 0;
  std::vector<int> levelStartsPerCycle(1, 0);
  for (const auto& e : events) {
    const std::string kind = e["kind"];
    if (kind == "gold") {
      balance = e["balance"].get<long long>();
      const std::string source = e["source"];
      doubles += source == "double";
      kicks += source == "kick";
    } else if (kind == "land") {
      ++lands;
    } else if (kind == "analytics" && e["name"] == "Ads1_show") {
      ++interstitials;
    } else if (kind == "analytics" && e["title"] == "Level" && e["name"] == "level_Start") {
      ++levelStarts;
      ++levelStartsPerCycle.back();
    } else if (kind == "screen" && e["name"] == "UI_Accounts") {
      (e["shown"].get<bool>() ? dialogShown : dialogHidden) += 1;
    } else if (kind == "state" && e["state"] == "Run") {
      levelStartsPerCycle.push_back(0);
    }
  }
  EXPECT_EQ(lands, 3);
  EXPECT_EQ(dialogShown, 3);
  EXPECT_EQ(dialogHidden, 3);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(kicks, 2);
  EXPECT_EQ(levelStarts, 3);
  EXPECT_EQ(interstitials, 1) << "none after the doubled result";
  // Once a cycle: nothing before the first kick, one in each of the three.
  EXPECT_EQ(levelStartsPerCycle, (std::vector<int>{0, 1, 1, 1}));
  // The doubled payout, and only it, plays the double-gold overlay: up at the payout, gone about
  // two seconds later (rise, rest and sinking).
  long long doubledAt = -1;
  std::vector<long long> overlayShown, overlayHidden;
  for (const auto& e : events) {
    if (e["kind"] == "gold" && e["source"] == "double") doubledAt = e["frame"].get<long long>();
    if (e["kind"] == "screen" && e["name"] == "UI_Surface")
      (e["shown"].get<bool>() ? overlayShown : overlayHidden).push_back(e["frame"].get<long long>());
  }
  ASSERT_EQ(overlayShown.size(), 1u);
  ASSERT_EQ(overlayHidden.size(), 1u);
  EXPECT_GE(overlayShown[0], doubledAt);
  EXPECT_LE(overlayShown[0], doubledAt + 2);
  EXPECT_NEAR(static_cast<double>(overlayHidden[0] - overlayShown[0]), 120.0, 6.0);
  // The profile starts with 300; every later change of the gold is in the stream.
  long long later = 0;
  for (const auto& e : events)
    if (e["kind"] == "gold" && e["source"] != "init") later += e["delta"].get<long long>();
  EXPECT_EQ(balance, 300 + later);
  EXPECT_EQ(StoredGold(), 300 + later);
}

TEST_F(KickCycles, TheBackKeyDoesNothingWhileTheResultDialogIsUp) {
  const std::string script =
      "wait 3\ntap\nuntil land timeout 90\nuntil screen UI_Accounts timeout 10\nwait 0.5\nback\nwait 0.5\n"
      "click collectButton\nuntil state Normal timeout 30\nquit\n";
  GameRun run = Run(script, "none", "events.jsonl");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int shown = 0, hidden = 0;
  long long hiddenAt = -1, paidAt = -1;
  for (const auto& e : ReadEvents(dir / "events.jsonl")) {
    if (e["kind"] == "screen" && e["name"] == "UI_Accounts") {
      if (e["shown"].get<bool>()) {
        ++shown;
      } else {
        ++hidden;
        hiddenAt = e["frame"].get<long long>();
      }
    }
    if (e["kind"] == "gold" && e["source"] == "kick") paidAt = e["frame"].get<long long>();
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  // Closed after the payout of the collect button, not by the back key before it.
  ASSERT_GE(paidAt, 0);
  EXPECT_GT(hiddenAt, paidAt);
}

}  // namespace
