// Twenty kick cycles of the real game, headless: the event stream shows smashed cars' counters,
// bouncer hits, road-board jumps and coins, and the profile holds the mission counters once each
// result dialog has closed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace {

// One cycle: tap after `wait` seconds (different moments of the arrow's sweep), the flight, the
// result dialog, collect, back to the tee. The first waits from the game scene's first frame.
std::string Script() {
  std::string s = "until state Normal timeout 10\n";
  for (int k = 0; k < 20; ++k) {
    // The rating prompt shows after the fifteenth cycle: the player dismisses it with the back key
    // while waiting, and taps when they would have.
    if (k == 15)
      s += "wait 1\nback\nwait " + std::to_string(1.5 + 0.05 * k) + "\n";
    else
      s += "wait " + std::to_string(2.5 + 0.05 * k) + "\n";
    s += "tap\nuntil land timeout 120\nuntil screen UI_Accounts timeout 15\nwait 1\nclick collectButton\n";
    s += "until state Normal timeout 90\n";
  }
  return s + "wait 1\nquit\n";
}

int Pref(const std::filesystem::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  int value = 0;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return value;
}

TEST(CourseGame, TwentyKicksDownTheCourse) {
  const auto dir = FreshDir("course-kicks");
  { std::ofstream(dir / "script.txt") << Script(); }
  // Past the first-run tutorial, with no host: no interstitial advert takes a tap.
  WritePastTutorialProfile(dir / "profile");
  const GameRun run = RunGame({"--headless", "--host", "none", "--profile", (dir / "profile").string(), "--seed", "7",
                               "--script", (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto events = ReadEvents(dir / "events.jsonl");
  int lands = 0, pickups = 0, items = 0, boardJumps = 0, results = 0, cars = 0, bouncers = 0;
  for (const auto& e : events) {
    const std::string kind = e["kind"];
    if (kind == "land") ++lands;
    if (kind == "gold" && e["source"] == "pickup") ++pickups;
    if (kind == "analytics" && e["title"] == "ItemTools") {
      ++items;
      EXPECT_EQ(e["name"].get<std::string>().rfind("Road_", 0), 0u) << "an item names its road piece";
    }
    if (kind == "log" && e["text"].get<std::string>().rfind("Road board jump", 0) == 0) ++boardJumps;
    if (kind == "log" && e["text"].get<std::string>().rfind("Car smashed: ", 0) == 0) ++cars;
    if (kind == "log" && e["text"] == "Bouncer hit") ++bouncers;
    if (kind == "screen" && e["name"] == "UI_Accounts" && e["shown"] == true) ++results;
  }
  EXPECT_EQ(lands, 20);
  EXPECT_EQ(results, 20);
  EXPECT_GT(pickups, 0) << "coins";
  EXPECT_GT(items, 0) << "ground coins and bouncer pads";
  EXPECT_GT(boardJumps, 0) << "road-board jumps";
  // The kicks' counters, folded into the profile as each result closed.
  const auto db = dir / "profile" / "profile.db";
  EXPECT_GT(Pref(db, "missionvalue13"), 0) << "DESTROY_CAR";
  EXPECT_EQ(Pref(db, "missionvalue13"), cars) << "every smashed car in the stream is counted";
  EXPECT_GT(Pref(db, "missionvalue9"), 0) << "HIT_TRAMP";
  EXPECT_EQ(Pref(db, "missionvalue9"), bouncers) << "every bouncer hit in the stream is counted";
  EXPECT_EQ(Pref(db, "missionvalue9") > 0, Pref(db, "missionvalue31") > 0) << "ONCE_HIT_TRAMP";
  EXPECT_GT(Pref(db, "missionvalue12"), 0) << "CROSS_GOALPOSTS";
  std::filesystem::remove_all(dir);
}

}  // namespace
