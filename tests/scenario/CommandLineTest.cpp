#include <gtest/gtest.h>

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
