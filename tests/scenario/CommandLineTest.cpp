#include <gtest/gtest.h>

#include <sqlite3.h>

#include "RunGame.h"

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-cli");
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Base() { return {"--headless", "--profile", (dir / "profile").string()}; }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

TEST_F(CommandLine, HeadlessFramesWriteValidEventLines) {
  auto args = Base();
  args.insert(args.end(), {"--frames", "600", "--events", (dir / "out.jsonl").string()});
  GameRun run = RunGame(args, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto events = ReadEvents(dir / "out.jsonl");
  ASSERT_FALSE(events.empty());
  long long lastFrame = -1;
  for (const auto& e : events) {
    ASSERT_TRUE(e.contains("frame") && e.contains("t") && e.contains("kind")) << e.dump();
    EXPECT_GE(e["frame"].get<long long>(), lastFrame);
    lastFrame = e["frame"].get<long long>();
  }
  EXPECT_TRUE(fs::exists(dir / "profile" / "longshot.log"));
}

TEST_F(CommandLine, BadScriptsStopWithTheirLineAndWriteNothing) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"wait 1\nfly away\n", "script.txt:2: unknown command 'fly'"},
      {"frames many\n", "script.txt:1: bad number of frames 'many'"},
  };
  for (const Case& c : cases) {
    auto script = Write("script.txt", c.text);
    auto args = Base();
    args.insert(args.end(), {"--script", script.string(), "--events", (dir / "bad.jsonl").string()});
    GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "bad.jsonl"));
  }
  auto args = Base();
  args.insert(args.end(), {"--script", (dir / "missing.txt").string()});
  GameRun missing = RunGame(args, dir);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot open the file"), std::string::npos) << missing.err;
}

TEST_F(CommandLine, AnUnmetExpectationEndsWithExitThree) {
  auto script = Write("wait.txt", "until unlock 99 timeout 1\n");
  auto args = Base();
  args.insert(args.end(), {"--script", script.string()});
  GameRun run = RunGame(args, dir);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("timed out waiting for unlock 99"), std::string::npos) << run.err;
}

TEST_F(CommandLine, UsageErrorsAreExitTwo) {
  EXPECT_EQ(RunGame({"--headless"}, dir).exitCode, 2);
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--quality", "ultra"}, dir).exitCode, 2);
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--window", "big"}, dir).exitCode, 2);
  GameRun version = RunGame({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("longshot ", 0), 0u);
}

TEST_F(CommandLine, ARecordedRunReplaysToTheSameEvents) {
  auto script = Write("taps.txt", "wait 1\ntap 100 700\nwait 0.5\nfocus lost\nfocus gained\nclock +300\nframes 30\n");
  auto first = Base();
  first.insert(first.end(), {"--seed", "5", "--clock", "1800000000", "--script", script.string(), "--record",
                             (dir / "rec.txt").string(), "--events", (dir / "a.jsonl").string()});
  ASSERT_EQ(RunGame(first, dir).exitCode, 0);
  fs::remove_all(dir / "profile");
  auto second = Base();
  second.insert(second.end(), {"--seed", "5", "--clock", "1800000000", "--replay", (dir / "rec.txt").string(),
                               "--events", (dir / "b.jsonl").string()});
  GameRun replay = RunGame(second, dir);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  auto strip = [](std::vector<nlohmann::json> events) {
    // Log lines name files and folders; the rest of the stream must match.
    std::vector<nlohmann::json> out;
    for (auto& e : events)
      if (e["kind"] != "log") out.push_back(e);
    return out;
  };
  EXPECT_EQ(strip(ReadEvents(dir / "a.jsonl")), strip(ReadEvents(dir / "b.jsonl")));
  EXPECT_NE(ReadFile(dir / "rec.txt").find("down"), std::string::npos);
}

TEST_F(CommandLine, AKickLandsTheSameWayTwiceAndSetsTheRecord) {
  auto script = Write("kick.txt", "wait 3\ntap\nuntil land timeout 90\nwait 0.5\n");
  std::vector<nlohmann::json> landings;
  for (int run = 0; run < 2; ++run) {
    fs::remove_all(dir / "profile");
    auto args = Base();
    const std::string events = (dir / ("kick" + std::to_string(run) + ".jsonl")).string();
    args.insert(args.end(), {"--seed", "7", "--script", script.string(), "--events", events});
    GameRun game = RunGame(args, dir);
    ASSERT_EQ(game.exitCode, 0) << game.err;
    auto all = ReadEvents(events);
    auto find = [&](const std::string& kind, const std::string& field = "", const std::string& value = "") {
      for (const auto& e : all)
        if (e["kind"] == kind && (field.empty() || e.value(field, "") == value)) return e;
      return nlohmann::json();
    };
    const auto kick = find("kick");
    ASSERT_FALSE(kick.is_null());
    EXPECT_TRUE(kick["evaluation"] == "Normal" || kick["evaluation"] == "Perfect");
    EXPECT_FALSE(find("analytics", "name", "PlayAngle").is_null());
    EXPECT_FALSE(find("analytics", "name", "level_Start").is_null());
    const auto land = find("land");
    ASSERT_FALSE(land.is_null());
    EXPECT_GT(land["z"].get<double>(), 20.0);
    landings.push_back(land);
    // The profile on disk holds the record: the landing distance, truncated.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "profile" / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'MaxDistance'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(land["z"].get<double>()));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  EXPECT_EQ(landings[0]["x"], landings[1]["x"]);
  EXPECT_EQ(landings[0]["z"], landings[1]["z"]);
  EXPECT_EQ(landings[0]["frame"], landings[1]["frame"]);
}
