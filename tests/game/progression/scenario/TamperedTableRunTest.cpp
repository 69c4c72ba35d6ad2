// The real game on a tampered table: a ball scale of 1e30 made the ball invisible.
#include <cstdlib>
#include <optional>

#include "scenario/RunGame.h"

namespace fs = std::filesystem;

// Changes one cell in a copy of the source BallData table, has the game read it through
// LONGSHOT_ASSETS, and looks for the refusal among the run's log events.
TEST(TamperedTableRun, AnAbsurdCellIsRefusedWithItsPlaceAndTheRowKeepsItsDefault) {
  const fs::path dir = FreshDir("tampered-table");
  // A data folder that holds only the tampered table: every other file comes from the usual ones.
  fs::create_directories(dir / "data" / "Data");
  std::string table = ReadFile(fs::path(LONGSHOT_SOURCE_ASSETS) / "Data" / "BallData.txt");
  const std::string row = "*,1,Ball_1,0,0#0#0,0#0#0,100#100#100,";
  const size_t at = table.find(row);
  // The row must match to the letter: with npos, the replace below would throw.
  ASSERT_NE(at, std::string::npos);
  table.replace(at, row.size(), "*,1,Ball_1,0,0#0#0,0#0#0,1e30#100#100,");
  std::ofstream(dir / "data" / "Data" / "BallData.txt") << table;
  std::ofstream(dir / "script.txt") << "wait 4\nquit\n";

  const char* before = std::getenv("LONGSHOT_ASSETS");
  // Copied because setenv may invalidate the pointer getenv gave; nullopt keeps "unset" apart from
  // "set but empty".
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("LONGSHOT_ASSETS", (dir / "data").c_str(), 1);
  GameRun run = RunGame({"--headless", "--host", "none", "--profile", (dir / "profile").string(), "--script",
                         (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                        dir);
  // Restored before the checks, so later tests in this process don't inherit the tampered folder.
  if (saved)
    setenv("LONGSHOT_ASSETS", saved->c_str(), 1);
  else
    unsetenv("LONGSHOT_ASSETS");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  int refused = 0;
  for (const auto& e : ReadEvents(dir / "events.jsonl"))
    if (e["kind"] == "log" && e["text"].get<std::string>().starts_with("error datafile=")) {
      // Counting the leading * as column 1, the scale is column 7. An error about any other cell
      // or table fails here too.
      EXPECT_EQ(e["text"],
                "error datafile=BallData line 4 column 7 (BallSca): '1e30#100#100' part '1e30' is outside 1..10000; "
                "the row keeps its default");
      ++refused;
    }
  EXPECT_GE(refused, 1);
  fs::remove_all(dir);
}
