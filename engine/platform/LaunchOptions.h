#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What the command line chose, for the parts of the game that depend on it.
struct LaunchOptions {
  bool headless = false;
  uint32_t seed = 1;
  std::string host = "desktop";        // none | desktop
  std::optional<std::string> quality;  // worst | low | medium | high: overrides the detected level
  std::optional<double> clock;         // the clock's start, Unix seconds

  static LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
  }
};

}  // namespace engine
