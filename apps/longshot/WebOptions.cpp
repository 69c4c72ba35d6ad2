/*
 * Turns "name=value" strings into a WebOptions, starting from the struct's defaults and
 * overwriting the field of each name it knows. The first bad value ends the parse with a message
 * in *error and an empty result, so a half-filled WebOptions is never returned. When a name comes
 * twice, the later value wins.
 */
#include "apps/longshot/WebOptions.h"

#include <charconv>

#include "apps/longshot/OptionChecks.h"

namespace {

// At most this much of a bad value is repeated in a message.
std::string Shown(const std::string& value) {
  // Counts bytes: a value of 80 passes unchanged, one of 81 becomes 80 plus the three dots.
  return value.size() > 80 ? value.substr(0, 80) + "..." : value;
}

}  // namespace

std::optional<WebOptions> ParseWebOptions(const std::vector<std::string>& parameters, std::string* error,
                                          std::vector<std::string>* ignored) {
  WebOptions options;
  // Writes through `error` unchecked, so the caller must pass a real string.
  auto fail = [&](const std::string& name, const std::string& value, const std::string& wanted) {
    *error = name + "=" + Shown(value) + ": " + name + " takes " + wanted;
    return std::nullopt;
  };
  for (const std::string& parameter : parameters) {
    const size_t equals = parameter.find('=');
    // Splits at the first '=' only, so "script=a?b=c" keeps "a?b=c" as its value. Without any '=',
    // `equals` is npos and the whole parameter becomes the name, with an empty value.
    const std::string name = parameter.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
    if (name == "script") {
      if (value.empty()) return fail(name, value, "the address of an automation script");
      options.script = value;
    } else if (name == "events") {
      if (value != "console") return fail(name, value, "console: the browser writes the events to its console");
      options.eventsToConsole = true;
    } else if (name == "seed") {
      uint32_t seed = 0;
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, seed);
      // from_chars stops at the first character that is no digit, so "7x" parses as 7 with `ptr`
      // short of `end`. "4294967296" fails through `ec` as out of range.
      if (value.empty() || ec != std::errc() || ptr != end)
        return fail(name, value, "a whole number from 0 to 4294967295");
      options.seed = seed;
    } else if (name == "quality") {
      if (value != "worst" && value != "low" && value != "medium" && value != "high")
        return fail(name, value, "worst, low, medium or high");
      options.quality = value;
    } else if (name == "clock") {
      std::string why;
      options.clock = ParseClock(value, &why);
      if (!options.clock) return fail(name, value, "a Unix time in seconds from 0 to 253402300799");
    } else if (name == "host") {
      if (value != "web" && value != "none") return fail(name, value, "web or none");
      options.host = value;
    } else if (ignored) {
      // With a null `ignored`, unknown names are dropped silently.
      ignored->push_back(Shown(name));
    }
  }
  return options;
}
