// The quality level through the real game binary: at full quality the ball, the kicker, the road
// and the interface show their effects in a Perfect kick's cycle; with --quality low none of them
// does, the road lays its short loop and the camera culls near scenery early.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RunGame.h"

namespace fs = std::filesystem;

namespace {

struct Seen {
  std::map<std::string, int> effects;  // "Effect shown: WHAT" lines by WHAT's first word
  std::map<std::string, int> fx;       // the effects manager's ("Effect shown: fx NAME") by NAME
  std::vector<std::string> quality;    // the "Quality :" lines
  std::string road, camera;            // the road's loop and the camera's culling lines
  int lands = 0;
};

class QualityRun : public ::testing::Test {
 protected:
  fs::path dir = FreshDir("longshot-quality");
  void TearDown() override { fs::remove_all(dir); }

  // One kick cycle up to the result dialog: the first tap of seed 7 at 2.5 s is a Perfect kick.
  Seen Run(const std::vector<std::string>& extra) {
    std::ofstream(dir / "script.txt") << "until state Normal timeout 10\nwait 2.5\ntap\nuntil land timeout 120\n"
                                         "until screen UI_Accounts timeout 15\nwait 1\nquit\n";
    std::vector<std::string> args{"--headless",
                                  "--profile",
                                  (dir / "profile").string(),
                                  "--seed",
                                  "7",
                                  "--script",
                                  (dir / "script.txt").string(),
                                  "--events",
                                  (dir / "events.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Seen seen;
    for (const auto& e : ReadEvents(dir / "events.jsonl")) {
      if (e["kind"] == "land") ++seen.lands;
      if (e["kind"] != "log") continue;
      const std::string text = e["text"];
      if (text.rfind("Effect shown: ", 0) == 0) {
        const std::string what = text.substr(14);
        ++seen.effects[what.substr(0, what.find(' '))];
        if (what.rfind("fx ", 0) == 0) ++seen.fx[what.substr(3)];
      }
      if (text.rfind("Quality :", 0) == 0) seen.quality.push_back(text);
      if (text.rfind("Road loop: ", 0) == 0) seen.road = text;
      if (text.rfind("Camera culls ", 0) == 0) seen.camera = text;
    }
    fs::remove_all(dir / "profile");
    return seen;
  }
};

TEST_F(QualityRun, LowQualityShowsNoEffectWhereFullQualityShowsThem) {
  const Seen full = Run({});
  ASSERT_EQ(full.lands, 1);
  EXPECT_EQ(full.quality, std::vector<std::string>{"Quality :High"});
  for (const char* what : {"ball", "kicker", "road", "flowing", "fx"})
    EXPECT_GT(full.effects.count(what), 0u) << what << " shows an effect at full quality";
  // The Perfect strike's flash and the car it smashes; fireworks over the result.
  for (const char* what : {"HitCamera", "SmokeFx", "triangleFx", "Firework_0"})
    EXPECT_EQ(full.fx.count(what), 1u) << what;
  EXPECT_EQ(full.road, "Road loop: 10 pieces");
  EXPECT_EQ(full.camera, "Camera culls near scenery at 400 m");

  const Seen low = Run({"--quality", "low"});
  ASSERT_EQ(low.lands, 1);
  EXPECT_EQ(low.quality, std::vector<std::string>{"Quality :Low"});
  // The Perfect strike's flash plays at every level; nothing else shows.
  EXPECT_EQ(low.fx, (std::map<std::string, int>{{"HitCamera", 1}}));
  for (const auto& [what, count] : low.effects)
    if (what != "fx") ADD_FAILURE() << what << " showed an effect " << count << " times";
  EXPECT_EQ(low.road, "Road loop: 3 pieces");
  EXPECT_EQ(low.camera, "Camera culls near scenery at 200 m");
}

}  // namespace
