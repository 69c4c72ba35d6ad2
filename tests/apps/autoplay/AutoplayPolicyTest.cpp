// The bot's policies, its random numbers, its tap timing, its upgrade habits and its options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "apps/longshot/AutoplayOptions.h"
#include "apps/longshot/AutoplayPolicy.h"

namespace {

// A name that is not found fails the test but does not stop it: the caller gets a default policy,
// so its other checks still run.
AutoplayPolicy Policy(const std::string& name) {
  std::string error;
  std::optional<AutoplayPolicy> p = AutoplayPolicy::Named(name, &error);
  EXPECT_TRUE(p) << error;
  return p.value_or(AutoplayPolicy{});
}

TEST(AutoplayPolicies, TheNamedPresetsHaveTheirHabits) {
  const AutoplayPolicy casual = Policy("casual");
  EXPECT_DOUBLE_EQ(casual.spread, 0.15);
  EXPECT_EQ(casual.habit, AutoplayPolicy::Habit::Cheapest);
  EXPECT_TRUE(casual.claimMissions);
  EXPECT_TRUE(casual.takeBalls);
  EXPECT_FALSE(casual.watchVideos);

  const AutoplayPolicy skilled = Policy("skilled");
  // Under 0.075, half of the casual spread of 0.15.
  EXPECT_LT(skilled.spread, casual.spread / 2);
  EXPECT_EQ(skilled.habit, casual.habit);
  EXPECT_EQ(skilled.claimMissions, casual.claimMissions);
  EXPECT_FALSE(skilled.watchVideos);

  const AutoplayPolicy watcher = Policy("watcher");
  EXPECT_DOUBLE_EQ(watcher.spread, casual.spread);
  EXPECT_TRUE(watcher.watchVideos);

  EXPECT_EQ(Policy("strength").habit, AutoplayPolicy::Habit::OneStat);
  EXPECT_EQ(Policy("roundrobin").habit, AutoplayPolicy::Habit::RoundRobin);
  // Every listed name must resolve, and the policy found must carry that same name.
  for (const std::string& name : AutoplayPolicy::Names()) EXPECT_EQ(Policy(name).name, name);
}

TEST(AutoplayPolicies, AnUnknownNameListsTheKnownOnes) {
  std::string error;
  // Names are matched by case: casual exists, Casual is refused.
  EXPECT_FALSE(AutoplayPolicy::Named("Casual", &error));
  EXPECT_NE(error.find("'Casual'"), std::string::npos) << error;
  for (const std::string& name : AutoplayPolicy::Names()) EXPECT_NE(error.find(name), std::string::npos) << error;
}

TEST(AutoplayRandomNumbers, ASeedGivesItsOwnSequenceEveryTime) {
  AutoplayRandom a(7), b(7), c(8);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    // The three generators each draw once per pass, so they stay in step: a and b share seed 7 and
    // must agree to the last bit, while c has seed 8.
    const double x = a.Uniform();
    EXPECT_EQ(x, b.Uniform());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    differ += x != c.Uniform();
  }
  // The comparison adds 0 or 1 per pass, so differ can reach 100; a few chance matches between the
  // two seeds are let through.
  EXPECT_GT(differ, 95);
}

TEST(AutoplayRandomNumbers, NormalDrawsHaveTheirMeanAndDeviation) {
  AutoplayRandom random(3);
  constexpr int kDraws = 20000;
  double sum = 0.0, squares = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const double x = random.Normal(2.0, 0.5);
    // Stops at the first bad draw, because one infinity or NaN would spoil both sums and hide
    // where it came from.
    ASSERT_TRUE(std::isfinite(x));
    sum += x;
    squares += x * x;
  }
  const double mean = sum / kDraws;
  EXPECT_NEAR(mean, 2.0, 0.02);
  // The variance is the mean of the squares less the square of the mean. For a mean of 2 and a
  // deviation of 0.5 the squares average 4.25, and 4.25 - 4 = 0.25, whose root is 0.5.
  EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 0.5, 0.02);
}

TEST(AutoplayTaps, EarlyAndLateTapsComeInTheirSharesAndTheRestAroundTheCentre) {
  struct Case {
    double spread, early, late;
  };
  // The second case has no spread and only early misses, so it shows that the two shares are
  // independent and that a centred tap then lands on the centre.
  for (const Case c : {Case{0.15, 0.05, 0.05}, Case{0.0, 0.2, 0.0}, Case{0.035, 0.01, 0.01}}) {
    AutoplayPolicy p = Policy("casual");
    p.spread = c.spread;
    p.earlyShare = c.early;
    p.lateShare = c.late;
    // Misses far out of the normal spread, so each tap can be told apart.
    p.missMin = 1.0;
    // The widest spread tried is 0.15, so a centred tap would have to stray more than six
    // deviations to reach 1.0 and be counted as a miss.
    p.missMax = 1.5;
    AutoplayRandom random(11);
    constexpr int kTaps = 20000;
    int early = 0, late = 0, centred = 0;
    double squares = 0.0;
    for (int i = 0; i < kTaps; ++i) {
      const double offset = DrawTapOffset(p, random);
      ASSERT_LE(std::fabs(offset), p.missMax);
      const bool miss = std::fabs(offset) >= p.missMin;
      // The sign tells the two kinds of miss apart: negative is early, positive is late.
      if (miss && offset < 0) ++early;
      if (miss && offset > 0) ++late;
      if (!miss) {
        ++centred;
        squares += offset * offset;
      }
    }
    SCOPED_TRACE("spread " + std::to_string(c.spread));
    // The tolerance is 200 taps of the 20000: an early share of 0.2 expects 4000 and passes from
    // about 3800 to 4200.
    EXPECT_NEAR(early / double(kTaps), c.early, 0.01);
    EXPECT_NEAR(late / double(kTaps), c.late, 0.01);
    // Divided by the centred taps alone, and taken about zero without subtracting a mean, so
    // centred taps that drift to one side fail here too.
    EXPECT_NEAR(std::sqrt(squares / centred), c.spread, 0.01);
  }
}

TEST(AutoplayTaps, TheReactionTimeNeverFallsUnderItsLeast) {
  AutoplayPolicy p = Policy("casual");
  p.reaction = 0.1;
  // A spread ten times the reaction itself makes very low draws likely within the 1000 tries, so
  // the floor is put to the test.
  p.reactionSpread = 1.0;
  AutoplayRandom random(5);
  for (int i = 0; i < 1000; ++i) EXPECT_GE(DrawReaction(p, random), p.reactionMin);
}

TEST(AutoplayUpgrades, EachHabitPicksItsUpgrade) {
  struct Case {
    const char* what;
    AutoplayPolicy::Habit habit;
    int stat;
    std::array<long long, 3> prices;
    long long gold;
    int turn;
    int expected;
  };
  using H = AutoplayPolicy::Habit;
  // Prices are indexed by stat, and a price of -1 marks a page not for sale. The expected value is
  // the index to buy, or -1 to buy nothing. The turn counts on without limit and wraps over the
  // three stats: turn 4 gives 4 % 3 = 1. Round-robin waits when its page is too dear, but moves on
  // when the page is not for sale: turn 2 finds -1 at index 2 and buys index 0.
  const Case cases[] = {
      {"cheapest affordable", H::Cheapest, 0, {300, 200, 250}, 1000, 0, 1},
      {"a tie goes to strength", H::Cheapest, 0, {200, 200, 250}, 1000, 0, 0},
      {"the cheapest too dear: nothing", H::Cheapest, 0, {300, 200, 250}, 199, 0, -1},
      {"exactly affordable", H::Cheapest, 0, {300, 200, 250}, 200, 0, 1},
      {"a page not for sale is passed over", H::Cheapest, 0, {300, -1, 250}, 1000, 0, 2},
      {"nothing for sale", H::Cheapest, 0, {-1, -1, -1}, 1000, 0, -1},
      {"one stat buys only its own", H::OneStat, 2, {10, 10, 500}, 400, 0, -1},
      {"one stat when affordable", H::OneStat, 2, {10, 10, 500}, 500, 0, 2},
      {"one stat not for sale", H::OneStat, 1, {10, -1, 10}, 500, 0, -1},
      {"round-robin's turn", H::RoundRobin, 0, {10, 10, 10}, 500, 4, 1},
      {"round-robin waits for its turn's gold", H::RoundRobin, 0, {10, 900, 10}, 500, 1, -1},
      {"round-robin passes a page not for sale", H::RoundRobin, 0, {10, 10, -1}, 500, 2, 0},
  };
  for (const Case& c : cases) {
    AutoplayPolicy p = Policy("casual");
    p.habit = c.habit;
    p.stat = c.stat;
    EXPECT_EQ(PickUpgrade(p, c.prices, c.gold, c.turn), c.expected) << c.what;
  }
}

TEST(AutoplayOptions, GoodValuesMakeTheSettings) {
  std::string error;
  // The spread given, 0.05, replaces the preset's own. The table name is empty, so it is made from
  // the events path by changing the extension: events.jsonl gives events.csv in the same folder.
  std::optional<Autoplay::Settings> s =
      AutoplaySettingsFrom("watcher", 9, "20", 0.05, "", "/tmp/run/events.jsonl", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->policy.name, "watcher");
  EXPECT_TRUE(s->policy.watchVideos);
  EXPECT_DOUBLE_EQ(s->policy.spread, 0.05);
  EXPECT_EQ(s->seed, 9u);
  EXPECT_EQ(s->kicks, 20);
  EXPECT_EQ(s->table, "/tmp/run/events.csv");

  // The opposite choices: empty kicks become -1, no spread leaves the preset's 0.15, and a table
  // that is named is used as it stands without an events file.
  s = AutoplaySettingsFrom("casual", 1, "", std::nullopt, "kicks.csv", "", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->kicks, -1);
  EXPECT_DOUBLE_EQ(s->policy.spread, 0.15);
  EXPECT_EQ(s->table, "kicks.csv");
  // An events file that is itself a .csv keeps its name: the table goes beside it.
  EXPECT_EQ(TableBesideEvents("run.csv"), "run.csv.csv");
  EXPECT_EQ(TableBesideEvents("run"), "run.csv");
}

TEST(AutoplayOptions, BadValuesNameTheirOption) {
  struct Case {
    std::string policy, kicks;
    std::optional<double> spread;
    std::string table, events, mentions;
  };
  // NaN compares false with any bound, so a range check written as "too small or too large" would
  // let it through; its case below holds the parser to refusing it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The kicks cases cover zero, a negative, trailing letters and a number too large for 32 bits.
  // In the last case table and events are both empty, so there is nothing to name the table after,
  // and the message points to --events.
  const Case cases[] = {
      {"lazy", "", std::nullopt, "t.csv", "", "unknown policy 'lazy'"},
      {"casual", "0", std::nullopt, "t.csv", "", "--kicks"},
      {"casual", "-3", std::nullopt, "t.csv", "", "--kicks"},
      {"casual", "12x", std::nullopt, "t.csv", "", "--kicks"},
      {"casual", "99999999999", std::nullopt, "t.csv", "", "--kicks"},
      {"casual", "5", -0.1, "t.csv", "", "--autoplay-spread"},
      {"casual", "5", 1.5, "t.csv", "", "--autoplay-spread"},
      {"casual", "5", nan, "t.csv", "", "--autoplay-spread"},
      {"casual", "5", std::nullopt, "", "", "--events"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AutoplaySettingsFrom(c.policy, 1, c.kicks, c.spread, c.table, c.events, &error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
