// The autoplay bot through the game binary: a new install played for 20 kicks on two seeds; its
// table agrees with the event stream and with the profile it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProfileWriter.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

using Row = std::map<std::string, std::string>;

// Splits at each comma, with no support for quoted cells. getline yields nothing after a trailing
// comma, so that empty cell is added by hand: "a,b," gives three cells. Without it a row whose
// last column is empty would fail the width check in ReadTable.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// Takes the first line as the header and keys the cells of later lines by column name, so callers
// don't depend on column order. A row of the wrong width is reported but still read up to the
// shorter length, which keeps the index in range. A file that can't be opened gives an empty
// header and no rows, which the callers' size checks catch.
std::vector<Row> ReadTable(const fs::path& path, std::vector<std::string>* header) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  *header = SplitCsv(line);
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = SplitCsv(line);
    EXPECT_EQ(cells.size(), header->size()) << line;
    Row row;
    for (size_t i = 0; i < cells.size() && i < header->size(); ++i) row[(*header)[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// A missing column and an empty cell both count as 0, so a mistyped column name raises no error
// here. Text that doesn't start with a number makes stoll throw.
long long Num(const Row& row, const std::string& column) {
  const auto it = row.find(column);
  return it == row.end() || it->second.empty() ? 0 : std::stoll(it->second);
}

class Autoplay : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the folder is requested anew each time and
  // removed again in TearDown.
  fs::path dir = FreshDir("longshot-autoplay");
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game on a profile folder called name, with its events in name.jsonl beside it. The
  // options in extra come after the common ones. Unless --autoplay-table gives another path, the
  // tests look for the table in name.csv.
  GameRun Play(const std::string& name, uint32_t seed, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless",
                                     "--profile",
                                     (dir / name).string(),
                                     "--seed",
                                     std::to_string(seed),
                                     "--events",
                                     (dir / (name + ".jsonl")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, dir);
  }
};

TEST_F(Autoplay, TwentyKicksOnTwoSeedsAgreeWithTheEventsAndTheProfile) {
  for (const uint32_t seed : {1u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A name per seed keeps the profiles apart, so the second seed also starts as a new install.
    const std::string name = "seed" + std::to_string(seed);
    GameRun run = Play(name, seed, {"--autoplay", "casual", "--kicks", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> header;
    const std::vector<Row> rows = ReadTable(dir / (name + ".csv"), &header);
    // ASSERT, because the code below takes rows.back() and pairs each row with an event by index.
    ASSERT_EQ(rows.size(), 20u);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header.front(), "kick");

    const std::vector<nlohmann::json> events = ReadEvents(dir / (name + ".jsonl"));
    std::vector<nlohmann::json> kicks, lands;
    std::map<std::string, long long> bySource;
    std::set<std::string> ballUnlocks;
    long long balance = 0;
    int purchases = 0;
    bool tutorialDone = false;
    for (const auto& e : events) {
      const std::string kind = e["kind"];
      if (kind == "kick") kicks.push_back(e);
      if (kind == "land") lands.push_back(e);
      if (kind == "gold") {
        // Overwritten by each gold event, so after the loop it holds the last balance in the
        // stream, which the table and the stored profile must match.
        balance = e["balance"].get<long long>();
        bySource[e["source"].get<std::string>()] += e["delta"].get<long long>();
        // Adds 1 for an upgrade event that takes gold; one with a zero or positive delta is no
        // purchase.
        purchases += e["source"] == "upgrade" && e["delta"].get<long long>() < 0;
      }
      // Built in the table's own spelling, such as ball2, so that the two sets can be compared
      // directly.
      if (kind == "unlock" && e.contains("ball")) ballUnlocks.insert("ball" + std::to_string(e["ball"].get<int>()));
      if (kind == "analytics" && e.value("name", "") == "Turorial_Complete") tutorialDone = true;
    }
    // The row loop indexes both lists by kick number; a shorter list would be read past its end.
    ASSERT_EQ(kicks.size(), 20u);
    ASSERT_EQ(lands.size(), 20u);
    EXPECT_TRUE(tutorialDone) << "the bot plays the first-run tutorial through";

    std::map<std::string, long long> tableSources;
    std::set<std::string> tableUnlocks;
    long long bought = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      EXPECT_EQ(Num(r, "kick"), static_cast<long long>(i + 1));
      // Each line's gold adds up, and the next line starts where it ended.
      long long sum = Num(r, "gold_before");
      // Spending is a negative number in its column, so a plain sum works: 100 before, 50 from the
      // kick and -30 for an upgrade must end at 120.
      for (const char* c :
           {"gold_kick", "gold_double", "gold_pickup", "gold_mission", "gold_offline", "gold_upgrade", "gold_other"})
        sum += Num(r, c);
      EXPECT_EQ(sum, Num(r, "gold_after")) << "kick " << i + 1;
      if (i > 0) {
        EXPECT_EQ(Num(r, "gold_before"), Num(rows[i - 1], "gold_after")) << "kick " << i + 1;
      }
      // The kick and its landing are the stream's.
      EXPECT_EQ(r.at("judgement"), kicks[i]["evaluation"].get<std::string>()) << "kick " << i + 1;
      EXPECT_NEAR(std::stod(r.at("distance")), lands[i]["z"].get<double>(), 0.01) << "kick " << i + 1;
      EXPECT_NEAR(std::stod(r.at("kick_s")), kicks[i]["t"].get<double>(), 0.001);
      EXPECT_GT(std::stod(r.at("flight_s")), 0.0);
      // substr(5) drops "gold_", so gold_kick is added under kick, the source name the events use.
      // The pick-up, offline and other columns are checked through the row sum alone.
      for (const char* c : {"gold_kick", "gold_double", "gold_mission", "gold_upgrade"})
        tableSources[std::string(c).substr(5)] += Num(r, c);
      bought += Num(r, "bought");
      // The cell holds names separated by spaces; those that aren't balls are left out, as they
      // are on the event side.
      std::stringstream unlocks(r.at("unlocks"));
      for (std::string u; unlocks >> u;)
        if (u.starts_with("ball")) tableUnlocks.insert(u);
    }
    // Indexing a map adds 0 for a missing key, so a source absent from both sides compares as
    // equal.
    for (const char* source : {"kick", "double", "mission", "upgrade"})
      EXPECT_EQ(tableSources[source], bySource[source]) << source;
    EXPECT_EQ(bought, purchases);
    EXPECT_EQ(tableUnlocks, ballUnlocks);
    EXPECT_GE(ballUnlocks.size(), 2u) << "20 kicks reach the second ball";
    EXPECT_GT(bought, 0);

    // The last row must describe the state the game saved. StoredValue is compared as text, so the
    // table has to print a level or an id just as the profile stores it.
    const Row& last = rows.back();
    const fs::path profile = dir / name;
    EXPECT_EQ(Num(last, "gold_after"), balance);
    EXPECT_EQ(StoredValue(profile, "GoldLong"), std::to_string(balance));
    EXPECT_EQ(StoredValue(profile, "Stength_Level"), last.at("strength"));
    EXPECT_EQ(StoredValue(profile, "Speed_Level"), last.at("speed"));
    EXPECT_EQ(StoredValue(profile, "Elasticity_Level"), last.at("elasticity"));
    EXPECT_EQ(StoredValue(profile, "HasBallMaxID"), last.at("ball"));
    EXPECT_EQ(StoredValue(profile, "TargetMissionValue"), last.at("stars"));
    // The missions' stars unlock a second character within 20 kicks, and the bot takes it.
    EXPECT_EQ(StoredValue(profile, "CurCharacter"), last.at("character"));
    EXPECT_NE(last.at("character"), "0");
  }
}

TEST_F(Autoplay, ASeedPlaysTheSameGameEveryTime) {
  std::vector<std::string> header;
  std::vector<std::vector<Row>> runs;
  // Separate names give each run its own new profile; a shared one would let the second run carry
  // on from the first run's progress.
  for (const std::string name : {"first", "second"}) {
    GameRun run = Play(name, 6, {"--autoplay", "skilled", "--kicks", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Both reads fill the same header, so the comparison below goes by the second table's columns,
    // and at() throws if the first table lacks one.
    runs.push_back(ReadTable(dir / (name + ".csv"), &header));
  }
  ASSERT_EQ(runs[0].size(), 6u);
  ASSERT_EQ(runs[1].size(), runs[0].size());
  for (size_t i = 0; i < runs[0].size(); ++i)
    for (const std::string& column : header) {
      // The one column that may differ between two runs of the same seed.
      if (column == "wall_s") continue;
      EXPECT_EQ(runs[0][i].at(column), runs[1][i].at(column)) << column << " of kick " << i + 1;
    }
}

TEST_F(Autoplay, WatcherDoublesItsRewardsWithVideos) {
  GameRun run =
      Play("watcher", 2,
           {"--autoplay", "watcher", "--kicks", "6", "--autoplay-table", (dir / "watcher-table.csv").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> header;
  const std::vector<Row> rows = ReadTable(dir / "watcher-table.csv", &header);
  ASSERT_EQ(rows.size(), 6u);
  long long videos = 0, doubled = 0;
  for (const Row& r : rows) {
    // Summed over the whole run, so a kick without a video is allowed.
    videos += Num(r, "videos");
    doubled += Num(r, "gold_double");
  }
  EXPECT_GT(videos, 0);
  EXPECT_GT(doubled, 0);
}

TEST_F(Autoplay, BadOptionsStopBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Each row is added to an otherwise valid command line, so its own options are the cause of the
  // refusal. The second row sets a kick count with no policy, and the last one asks for autoplay
  // and a script together.
  const Case cases[] = {
      {{"--autoplay", "lazy"}, "unknown policy 'lazy'"},
      {{"--kicks", "5"}, "need --autoplay"},
      {{"--autoplay", "casual", "--kicks", "0"}, "--kicks"},
      {{"--autoplay", "casual", "--autoplay-spread", "-1"}, "--autoplay-spread"},
      {{"--autoplay", "casual", "--script", "none.txt"}, "--script"},
  };
  for (const Case& c : cases) {
    GameRun run = Play("bad", 1, c.args);
    EXPECT_EQ(run.exitCode, 2) << c.mentions;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    // All rows share the name "bad", so a table written by one row would fail the later rows too.
    EXPECT_FALSE(fs::exists(dir / "bad.csv")) << c.mentions;
  }
}

}  // namespace
