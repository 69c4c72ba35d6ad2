#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the autoplay bot plays: when it taps, whether it bounces the ball in the air, what it buys
// and which of the game's offers it takes. Named policies are presets of these knobs.
struct AutoplayPolicy {
  // Which upgrade the bot buys whenever it can afford one.
  enum class Habit {
    Cheapest,    // the cheapest of the three (strength first on a tie)
    OneStat,     // only `stat`
    RoundRobin,  // strength, speed, bounciness, strength, ... each as soon as it is affordable
  };

  std::string name;
  // The kick tap: a normal spread (standard deviation, seconds) around the moment the arrow points
  // down the road, plus shares of clearly early and clearly late taps, off by `missMin` to
  // `missMax` seconds.
  double spread = 0.15;
  double earlyShare = 0.05;
  double lateShare = 0.05;
  double missMin = 0.2;
  double missMax = 0.5;
  // Seconds the bot looks at a new screen or the arrow before it acts: a normal spread around
  // `reaction`, never under `reactionMin`.
  double reaction = 0.7;
  double reactionSpread = 0.2;
  double reactionMin = 0.25;
  // Chance that a kick is bounced in the air at all, and at most how many taps it then gets (the
  // game allows three).
  double bounceChance = 0.5;
  int maxBounces = 3;
  Habit habit = Habit::Cheapest;
  int stat = 0;  // for OneStat: 0 strength, 1 speed, 2 bounciness
  // Watches the rewarded videos offered: the double reward and the free upgrade.
  bool watchVideos = false;
  bool claimMissions = true;
  bool takeBalls = true;
  bool takeCharacters = true;
  bool takeArrows = true;

  // The preset of that name, or nothing with `error` naming the known ones.
  static std::optional<AutoplayPolicy> Named(const std::string& name, std::string* error);
  // Names of the presets, in the order the help lists them.
  static std::vector<std::string> Names();
  static const char* HabitName(Habit habit);
};

// The bot's own random numbers, seeded from the run's seed and apart from the game's, so what the
// bot decides never moves the game's random sequence. Normal draws use the Box-Muller transform on
// our own uniform mapping, so a seed gives the same taps on every standard library.
class AutoplayRandom {
 public:
  explicit AutoplayRandom(uint32_t seed);
  // Uniform in [0, 1).
  double Uniform();
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Normal(double mean, double deviation);
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// Where a kick tap falls, in seconds from the arrow's centre (negative: early).
double DrawTapOffset(const AutoplayPolicy& policy, AutoplayRandom& random);
// How long the bot looks before it acts, in seconds.
double DrawReaction(const AutoplayPolicy& policy, AutoplayRandom& random);
// The upgrade the habit picks next: 0 strength, 1 speed, 2 bounciness; -1 when the habit buys
// nothing now. `prices` are the next levels' prices (negative: not for sale, such as the page
// whose button asks for a video), `gold` what the bot holds, `turn` the round-robin position.
int PickUpgrade(const AutoplayPolicy& policy, const std::array<long long, 3>& prices, long long gold, int turn);
