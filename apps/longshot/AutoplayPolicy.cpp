/*
 * Builds the named presets and turns their knobs into the bot's draws and purchases. The presets
 * start from the struct's defaults and change a few fields, and one table serves both the lookup
 * by name and the list of names. The draw functions take their numbers from the caller's
 * AutoplayRandom, whose state moves on with each draw, so the order and number of draws decide
 * what a seed yields. PickUpgrade uses no randomness: its answer depends on its arguments alone.
 */
#include "apps/longshot/AutoplayPolicy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

AutoplayPolicy Casual() {
  AutoplayPolicy p;
  p.name = "casual";
  return p;
}

AutoplayPolicy Skilled() {
  AutoplayPolicy p = Casual();
  p.name = "skilled";
  p.spread = 0.035;
  p.earlyShare = 0.01;
  p.lateShare = 0.01;
  p.reaction = 0.45;
  p.reactionSpread = 0.1;
  p.bounceChance = 0.9;
  return p;
}

AutoplayPolicy Watcher() {
  AutoplayPolicy p = Casual();
  p.name = "watcher";
  p.watchVideos = true;
  return p;
}

AutoplayPolicy Strength() {
  AutoplayPolicy p = Casual();
  p.name = "strength";
  p.habit = AutoplayPolicy::Habit::OneStat;
  p.stat = 0;
  return p;
}

AutoplayPolicy RoundRobin() {
  AutoplayPolicy p = Casual();
  p.name = "roundrobin";
  p.habit = AutoplayPolicy::Habit::RoundRobin;
  return p;
}

struct Preset {
  const char* name;
  AutoplayPolicy (*make)();
};

constexpr Preset kPresets[] = {
    {"casual", Casual}, {"skilled", Skilled}, {"watcher", Watcher}, {"strength", Strength}, {"roundrobin", RoundRobin},
};

uint64_t SplitMix(uint64_t& x) {
  // The state itself just steps by a fixed odd number, wrapping at 64 bits; the lines below
  // scramble a copy of it.
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::optional<AutoplayPolicy> AutoplayPolicy::Named(const std::string& name, std::string* error) {
  for (const Preset& preset : kPresets)
    if (name == preset.name) return preset.make();
  // `error` may be null; the caller then gets just the empty result.
  if (error) {
    std::string known;
    for (const std::string& n : Names()) known += (known.empty() ? "" : ", ") + n;
    *error = "--autoplay: unknown policy '" + name + "'; the policies are " + known;
  }
  return std::nullopt;
}

std::vector<std::string> AutoplayPolicy::Names() {
  std::vector<std::string> names;
  for (const Preset& preset : kPresets) names.emplace_back(preset.name);
  return names;
}

const char* AutoplayPolicy::HabitName(Habit habit) {
  switch (habit) {
    case Habit::Cheapest: return "cheapest";
    case Habit::OneStat: return "one stat";
    case Habit::RoundRobin: return "round-robin";
  }
  return "cheapest";
}

AutoplayRandom::AutoplayRandom(uint32_t seed) : state_(0x5A17C0DEull ^ (static_cast<uint64_t>(seed) << 17)) {}

double AutoplayRandom::Uniform() {
  // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and 1 is never
  // reached.
  return static_cast<double>(SplitMix(state_) >> 11) * 0x1.0p-53;
}

double AutoplayRandom::Normal(double mean, double deviation) {
  // 1 - Uniform() lies in (0, 1], so the logarithm is finite.
  const double u = 1.0 - Uniform();
  // Each call takes two uniform draws and keeps nothing for the next one.
  const double v = Uniform();
  return mean + deviation * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

double DrawTapOffset(const AutoplayPolicy& policy, AutoplayRandom& random) {
  // One roll picks the band: with shares of 0.05 each, below 0.05 is early, from there to 0.1 is
  // late, and the rest is a normal draw.
  const double roll = random.Uniform();
  if (roll < policy.earlyShare) return -random.Uniform(policy.missMin, policy.missMax);
  if (roll < policy.earlyShare + policy.lateShare) return random.Uniform(policy.missMin, policy.missMax);
  return random.Normal(0.0, policy.spread);
}

double DrawReaction(const AutoplayPolicy& policy, AutoplayRandom& random) {
  return std::max(policy.reactionMin, random.Normal(policy.reaction, policy.reactionSpread));
}

int PickUpgrade(const AutoplayPolicy& policy, const std::array<long long, 3>& prices, long long gold, int turn) {
  // The test for a negative stat comes first because -1, for no pick, must not index `prices`.
  auto affordable = [&](int stat) { return stat >= 0 && prices[stat] >= 0 && prices[stat] <= gold ? stat : -1; };
  switch (policy.habit) {
    case AutoplayPolicy::Habit::OneStat: return affordable(policy.stat);
    case AutoplayPolicy::Habit::RoundRobin: {
      // The stat whose turn it is, passing over one that is not for sale.
      for (int i = 0; i < 3; ++i) {
        // The added 3 keeps the index in range for a negative turn: turn -1 gives -1 + 3 + 0 = 2.
        const int stat = ((turn % 3) + 3 + i) % 3;
        // A stat that is for sale but too dear ends the search with -1, so the bot waits for it
        // instead of buying the next one.
        if (prices[stat] >= 0) return affordable(stat);
      }
      return -1;
    }
    case AutoplayPolicy::Habit::Cheapest: {
      int cheapest = -1;
      for (int stat = 0; stat < 3; ++stat)
        if (prices[stat] >= 0 && (cheapest < 0 || prices[stat] < prices[cheapest])) cheapest = stat;
      return affordable(cheapest);
    }
  }
  return -1;
}
