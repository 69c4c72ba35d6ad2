// The `stats` event through the real game binary (--stats, headless): a fresh profile's Perfect
// kick that smashes a car, at --quality low and --quality high. Low shows no particle (but the
// strike's flash, which plays at every level), trail or shadow at any time; high shows both
// shadows at the tee, the perfect trail in flight and the smoke's particles right after the smash.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

struct Stats {
  double t = 0.0;
  int particles = 0, trails = 0, shadows = 0;
  bool drawCalls = false;        // the windowed fields are there
  bool firstAfterFlash = false;  // the first report after the Perfect's flash, which may still show it
};

struct StatsRun {
  std::vector<Stats> stats;
  // Index of the first stats event after these moments, if they came: the game scene's first frame
  // (the start scene reports too), the kick, the smash.
  std::optional<size_t> inGame, afterKick, afterSmash;
  int flashes = 0;  // the Perfect strike's flash
  int lands = 0;
};

class StatsScenario : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-stats");
  void TearDown() override { fs::remove_all(dir); }

  StatsRun Run(const std::string& quality) {
    // Seed 7's first tap 2.5 s into the game scene is a Perfect kick that smashes a car on its way.
    std::ofstream(dir / "script.txt")
        << "until state Normal timeout 10\nwait 2.5\ntap\nuntil land timeout 120\nwait 1\nquit\n";
    const GameRun run =
        RunGame({"--headless", "--stats", "--quality", quality, "--profile", (dir / ("profile-" + quality)).string(),
                 "--seed", "7", "--script", (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    StatsRun out;
    bool inGame = false, kicked = false, smashed = false, flashed = false;
    for (const auto& e : ReadEvents(dir / "events.jsonl")) {
      const std::string kind = e["kind"];
      if (kind == "state") inGame = true;
      if (kind == "kick") kicked = true;
      if (kind == "land") ++out.lands;
      if (kind == "log") {
        const std::string text = e["text"];
        if (text == "Effect shown: fx SmokeFx") smashed = true;
        if (text == "Effect shown: fx HitCamera") {
          ++out.flashes;
          flashed = true;
        }
      }
      if (kind != "stats") continue;
      Stats s;
      s.t = e["t"];
      s.particles = e["particles"];
      s.trails = e["trails"];
      s.shadows = e["shadows"];
      s.drawCalls = e.contains("drawCalls") || e.contains("triangles");
      s.firstAfterFlash = std::exchange(flashed, false);
      if (inGame && !out.inGame) out.inGame = out.stats.size();
      if (kicked && !out.afterKick) out.afterKick = out.stats.size();
      if (smashed && !out.afterSmash) out.afterSmash = out.stats.size();
      out.stats.push_back(s);
    }
    return out;
  }
};

TEST_F(StatsScenario, LowShowsNothingHighShowsShadowsAtTheTeeAndParticlesAfterTheSmash) {
  const StatsRun low = Run("low");
  ASSERT_EQ(low.lands, 1);
  ASSERT_GT(low.stats.size(), 10u) << "once a second of game time";
  for (const Stats& s : low.stats) {
    // The flash is one particle for 0.3 s of game time: only the report right after it can see it.
    EXPECT_LE(s.particles, s.firstAfterFlash ? 1 : 0) << "at " << s.t << " s";
    EXPECT_EQ(s.trails, 0) << "at " << s.t << " s";
    EXPECT_EQ(s.shadows, 0) << "at " << s.t << " s";
    EXPECT_FALSE(s.drawCalls) << "headless: no renderer to count";
  }
  EXPECT_EQ(low.flashes, 1) << "the Perfect's flash plays at every level";

  const StatsRun high = Run("high");
  ASSERT_EQ(high.lands, 1);
  ASSERT_TRUE(high.inGame);
  ASSERT_TRUE(high.afterKick);
  ASSERT_TRUE(high.afterSmash) << "the kick smashes a car";
  ASSERT_LT(*high.inGame, *high.afterKick) << "a report at the tee";
  for (size_t i = *high.inGame; i < *high.afterKick; ++i)
    EXPECT_EQ(high.stats[i].shadows, 2) << "at the tee, " << high.stats[i].t;
  EXPECT_GT(high.stats[*high.afterSmash].particles, 0);
  bool trail = false;
  for (const Stats& s : high.stats) trail = trail || s.trails > 0;
  EXPECT_TRUE(trail) << "the perfect trail in flight";
  // Game seconds between reports: the slow motion of the flight stretches them in real time.
  for (size_t i = 1; i < high.stats.size(); ++i) EXPECT_GE(high.stats[i].t - high.stats[i - 1].t, 0.99);
}

}  // namespace
