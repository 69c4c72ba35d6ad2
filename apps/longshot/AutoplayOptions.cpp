/*
 * Checks the autoplay options and builds the bot's settings from them, stopping at the first bad
 * value with a message. The policy comes first because a given spread then overrides the one it
 * carries.
 */
#include "apps/longshot/AutoplayOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace {

// The most kick cycles a run may ask for; each one takes seconds of game time.
constexpr long long kMaxKicks = 1000000;
// A spread over a second is no longer aiming at the arrow.
constexpr double kMaxSpread = 1.0;

}  // namespace

std::string TableBesideEvents(const std::string& events) {
  std::filesystem::path path(events);
  // Replacing .csv with .csv would give the events file's own path, so the extension is added
  // instead: run.csv gives run.csv.csv.
  if (path.extension() == ".csv") return events + ".csv";
  return path.replace_extension(".csv").string();
}

// The messages here are written through `error` unchecked, so it must not be null.
std::optional<Autoplay::Settings> AutoplaySettingsFrom(const std::string& policy, uint32_t seed,
                                                       const std::string& kicks, std::optional<double> spread,
                                                       const std::string& table, const std::string& events,
                                                       std::string* error) {
  std::optional<AutoplayPolicy> named = AutoplayPolicy::Named(policy, error);
  if (!named) return std::nullopt;
  Autoplay::Settings settings;
  settings.policy = *named;
  settings.seed = seed;
  if (!kicks.empty()) {
    long long n = -1;
    const char* end = kicks.data() + kicks.size();
    auto [ptr, ec] = std::from_chars(kicks.data(), end, n);
    // The number must use up the whole text: "12x" stops early and is refused, as are "-5" by
    // range and an overflow by its error code.
    if (ec != std::errc() || ptr != end || n < 1 || n > kMaxKicks) {
      *error = "--kicks takes a whole number of kick cycles from 1 to " + std::to_string(kMaxKicks) + ", not '" +
               kicks + "'";
      return std::nullopt;
    }
    settings.kicks = n;
  }
  if (spread) {
    // NaN would pass both range comparisons, hence the finite test.
    if (!std::isfinite(*spread) || *spread < 0.0 || *spread > kMaxSpread) {
      *error = "--autoplay-spread takes a standard deviation in seconds from 0 to 1, not " + std::to_string(*spread);
      return std::nullopt;
    }
    settings.policy.spread = *spread;
  }
  if (!table.empty()) {
    settings.table = table;
  } else if (!events.empty()) {
    settings.table = TableBesideEvents(events);
  } else {
    *error = "--autoplay writes a table of its kicks: give --events (the table goes beside it) or --autoplay-table";
    return std::nullopt;
  }
  return settings;
}
