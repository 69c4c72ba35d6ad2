/*
 * Runs the game headless as a separate program and checks what can be seen from outside: exit
 * codes, error text and the files it leaves. Here 0 is success, 2 a refused option or script, and
 * 3 a script expectation that was not met. A test puts together its arguments, calls RunGame in
 * its own folder, then reads the events, the recording or the profile database. Several refusal
 * tests also check that no output appeared. Others run the same input again and compare the two
 * results.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "RunGame.h"

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-cli");
  void TearDown() override { fs::remove_all(dir); }
  // Returns a new list on each call, so a test can append to it freely. The profile sits in a
  // folder of its own below dir; removing that folder resets the game but keeps scripts,
  // recordings and event files.
  std::vector<std::string> Base() { return {"--headless", "--profile", (dir / "profile").string()}; }
  // The temporary stream is closed at the end of its statement, so the text is in the file before
  // the path is returned and a game is started on it.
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
  // Starts at -1 so that a first event in frame 0 passes. Several events may share a frame, but
  // the number must not go back.
  long long lastFrame = -1;
  for (const auto& e : events) {
    // ASSERT, because e is const and the lookups below may not be made with a missing key: on a
    // const object nlohmann's operator[] requires the key to exist.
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
      // Before, these were skipped without a word (a cast wrapped) or, for the timeout, expired
      // at once.
      {"wait 1\nwait 1e10\n", "script.txt:2: wait '1e10' is longer than the longest wait"},
      {"wait 1e300\n", "script.txt:1: wait '1e300' is longer than the longest wait"},
      {"frames 3e9\n", "script.txt:1: frames '3e9' is more than 2147483647 frames"},
      {"until land timeout 1e300\n", "script.txt:1: timeout '1e300' is longer than the longest wait"},
      {"click " + std::string(300, 'b') + " extra\n", "script.txt:1: click takes one object name"},
      {std::string(300, 'z') + "\n", "script.txt:1: unknown command '" + std::string(80, 'z') + "...'\n"},
  };
  for (const Case& c : cases) {
    // Rewritten for each row under the same name, so the expected messages can all begin with
    // script.txt.
    auto script = Write("script.txt", c.text);
    auto args = Base();
    args.insert(args.end(), {"--script", script.string(), "--events", (dir / "bad.jsonl").string()});
    GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Each run asks for this file, so its absence shows that the whole script was checked before
    // the event output was opened, even when the bad line is not the first.
    EXPECT_FALSE(fs::exists(dir / "bad.jsonl"));
  }
  auto args = Base();
  args.insert(args.end(), {"--script", (dir / "missing.txt").string()});
  GameRun missing = RunGame(args, dir);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot open the file"), std::string::npos) << missing.err;
  // A folder opens as a stream and read as an empty script that passed with exit 0.
  fs::create_directories(dir / "folder");
  args = Base();
  args.insert(args.end(), {"--script", (dir / "folder").string()});
  GameRun folder = RunGame(args, dir);
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_NE(folder.err.find("script " + (dir / "folder").string() + ": is a folder, not a script file"),
            std::string::npos)
      << folder.err;
}

TEST_F(CommandLine, AnUnmetExpectationEndsWithExitThree) {
  // The script gives no input that could unlock anything, so the wait has to end by its timeout.
  // That is a failed expectation, not a bad script, hence exit code 3 and not 2.
  auto script = Write("wait.txt", "until unlock 99 timeout 1\n");
  auto args = Base();
  args.insert(args.end(), {"--script", script.string()});
  GameRun run = RunGame(args, dir);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("timed out waiting for unlock 99"), std::string::npos) << run.err;
}

TEST_F(CommandLine, UsageErrorsAreExitTwo) {
  // Headless with nothing more is refused. The next two calls add a valid --frames, which leaves
  // the quality or the window value as the reason for exit code 2.
  EXPECT_EQ(RunGame({"--headless"}, dir).exitCode, 2);
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--quality", "ultra"}, dir).exitCode, 2);
  EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--window", "big"}, dir).exitCode, 2);
  GameRun version = RunGame({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  // rfind from position 0 can match only at the very start, so this asks whether the output begins
  // with the program's name.
  EXPECT_EQ(version.out.rfind("longshot ", 0), 0u);
}

// Values the option parser let through: each stops the run with a message naming it, before the
// run writes anything.
TEST_F(CommandLine, OutOfRangeValuesAreRefused) {
  const std::string profile = (dir / "profile").string();
  // The rows sit just outside the limits or can't be read as a number in range: 2147483648 is one
  // above the largest int, 8193 one above the largest side, and the twenty nines don't fit 64 bits
  // at all. nan compares false with both bounds, so a test for "too small or too large" would not
  // catch it.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frames", "99999999999999999999"}, "--frames takes a whole number of frames from 0 to 2147483647"},
      {{"--frames", "2147483648"}, "--frames takes a whole number of frames from 0 to 2147483647"},
      {{"--frames", "-5"}, "--frames takes a whole number of frames"},
      {{"--frames", "1", "--clock", "nan"}, "--clock takes a Unix time in seconds from 0 to 253402300799"},
      {{"--frames", "1", "--clock", "inf"}, "--clock takes a Unix time"},
      {{"--frames", "1", "--clock", "1e300"}, "--clock takes a Unix time"},
      {{"--frames", "1", "--window", "16384x16384"}, "--window takes WxH with each side from 1 to 8192"},
      {{"--frames", "1", "--window", "480x8193"}, "--window takes WxH with each side from 1 to 8192"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--profile", profile, "--events", (dir / "e.jsonl").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.exitCode, 2) << c.args[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "e.jsonl")) << c.args[1];
  }
  // An empty profile name used to mean the default profile, silently.
  GameRun empty = RunGame({"--headless", "--frames", "1", "--profile", ""}, dir);
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("--profile needs a folder"), std::string::npos) << empty.err;
  // The largest window and the longest run still parse.
  EXPECT_EQ(RunGame({"--headless", "--profile", profile, "--frames", "0", "--window", "8192x8192"}, dir).exitCode, 0);
}

// --events or --record naming one of the game's own files truncated it: 1,000 gold gone.
TEST_F(CommandLine, OutputsMayNotOverwriteTheProfileOrTheInputs) {
  const fs::path profile = dir / "profile";
  auto script = Write("s.txt", "wait 1\n");
  // This first run creates the profile files that the rows below name as outputs. It must succeed,
  // or there would be nothing to protect.
  ASSERT_EQ(RunGame({"--headless", "--profile", profile.string(), "--script", script.string()}, dir).exitCode, 0);
  const std::string db = ReadFile(profile / "profile.db");
  // An empty copy would also equal a database cut to nothing, and the comparison at the end would
  // prove little.
  ASSERT_FALSE(db.empty());
  // The second row reaches the database through an extra "." in the path, so comparing the paths
  // as plain text would miss it. The script row covers an input file, and the last row an output
  // path that is a folder.
  struct Case {
    std::string option;
    fs::path target;
    std::string message;
  } cases[] = {
      {"--events", profile / "profile.db", "is the game's own file in the profile folder"},
      {"--record", profile / "." / "profile.db", "is the game's own file in the profile folder"},
      {"--events", profile / "longshot.log", "is the game's own file in the profile folder"},
      {"--record", profile / "profile.lock", "is the game's own file in the profile folder"},
      {"--events", script, "--events and --script name the same file"},
      {"--record", profile, "is a folder, not a file"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(
        {"--headless", "--profile", profile.string(), "--script", script.string(), c.option, c.target.string()}, dir);
    EXPECT_EQ(run.exitCode, 2) << c.target;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The file x does not exist yet, so the clash has to be found from the two paths and not from a
  // file on disk.
  GameRun both = RunGame({"--headless", "--profile", profile.string(), "--frames", "1", "--events",
                          (dir / "x").string(), "--record", (dir / "x").string()},
                         dir);
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("--events and --record name the same file"), std::string::npos) << both.err;
  // Compared after all the refused runs, so a change made by any one of them shows up here.
  EXPECT_EQ(ReadFile(profile / "profile.db"), db);
  EXPECT_EQ(ReadFile(script), "wait 1\n");
}

TEST_F(CommandLine, ARecordedRunReplaysToTheSameEvents) {
  // Mixes a tap, a focus change and a clock jump with plain waiting; the replay must bring all of
  // them back at the right moment for the event streams to match.
  auto script = Write("taps.txt", "wait 1\ntap 100 700\nwait 0.5\nfocus lost\nfocus gained\nclock +300\nframes 30\n");
  auto first = Base();
  first.insert(first.end(), {"--seed", "5", "--clock", "1800000000", "--script", script.string(), "--record",
                             (dir / "rec.txt").string(), "--events", (dir / "a.jsonl").string()});
  ASSERT_EQ(RunGame(first, dir).exitCode, 0);
  // The replay has to start from the same empty profile as the recorded run, or saved progress
  // could change its events. The recording lies outside this folder and survives.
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
  const std::string recording = ReadFile(dir / "rec.txt");
  // The script says "tap", while the recording holds the pointer going down.
  EXPECT_NE(recording.find("down"), std::string::npos);

  // The recording holds its seed, clock and version: a replay needs no --seed or --clock, and
  // refuses others.
  EXPECT_NE(recording.find("\nseed 5\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\nversion "), std::string::npos) << recording;
  // The newline on each side makes this match a whole line, so a longer number with the same first
  // digits would not pass.
  EXPECT_NE(recording.find("\nclock-start 1800000000\n"), std::string::npos) << recording;
  fs::remove_all(dir / "profile");
  auto third = Base();
  third.insert(third.end(), {"--replay", (dir / "rec.txt").string(), "--events", (dir / "c.jsonl").string()});
  ASSERT_EQ(RunGame(third, dir).exitCode, 0);
  EXPECT_EQ(strip(ReadEvents(dir / "a.jsonl")), strip(ReadEvents(dir / "c.jsonl")));
  // Each value is one away from the recorded one, 6 for 5 and 1800000001 for 1800000000, so a near
  // match must be refused as well.
  for (const std::vector<std::string>& other :
       {std::vector<std::string>{"--seed", "6"}, std::vector<std::string>{"--clock", "1800000001"}}) {
    auto refused = Base();
    refused.insert(refused.end(), {"--replay", (dir / "rec.txt").string()});
    refused.insert(refused.end(), other.begin(), other.end());
    GameRun run = RunGame(refused, dir);
    EXPECT_EQ(run.exitCode, 2) << other[0];
    EXPECT_NE(run.err.find(other[0] + " " + other[1] + " differs from the"), std::string::npos) << run.err;
  }
}

TEST_F(CommandLine, AKickLandsTheSameWayTwiceAndSetsTheRecord) {
  // Waits for the Normal state, taps once, then waits for the landing. Both until lines have a
  // timeout, so a game that gets stuck ends with an error code and does not hang the test.
  auto script = Write("kick.txt", "until state Normal timeout 10\nwait 2\ntap\nuntil land timeout 90\nwait 0.5\n");
  std::vector<nlohmann::json> landings;
  for (int run = 0; run < 2; ++run) {
    // Both runs must start without saved data; the second would otherwise begin with the first
    // one's record and gold.
    fs::remove_all(dir / "profile");
    auto args = Base();
    const std::string events = (dir / ("kick" + std::to_string(run) + ".jsonl")).string();
    args.insert(args.end(), {"--seed", "7", "--script", script.string(), "--events", events});
    GameRun game = RunGame(args, dir);
    ASSERT_EQ(game.exitCode, 0) << game.err;
    auto all = ReadEvents(events);
    // Returns a copy of the first event of that kind, if asked with a given text in one field.
    // When nothing matches the result is a null value, so callers test is_null before they read a
    // field.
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
    // Opened read-only, so a missing database is an error and is not created empty, and the check
    // can't alter the profile.
    ASSERT_EQ(sqlite3_open_v2((dir / "profile" / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'MaxDistance'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The profile was new, so this one kick is the record: a z of 57.8 must be stored as 57.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(land["z"].get<double>()));
    // The statement has to go first: sqlite3_close fails with a busy error while one is still
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  // Compared exactly, with no tolerance, and down to the frame: the same seed and script must
  // repeat the flight, not just come close.
  EXPECT_EQ(landings[0]["x"], landings[1]["x"]);
  EXPECT_EQ(landings[0]["z"], landings[1]["z"]);
  EXPECT_EQ(landings[0]["frame"], landings[1]["frame"]);
}
