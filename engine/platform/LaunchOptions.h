#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/RuntimeState.h"

namespace engine {

// What the command line chose, for the parts of the game that depend on it. Each runtime holds
// its own: the program fills the one of its runtime at start-up.
struct LaunchOptions {
  bool headless = false;
  uint32_t seed = 1;
  std::string host = "desktop";        // none | desktop
  std::optional<std::string> quality;  // worst | low | medium | high: overrides the detected level
  std::optional<double> clock;         // the clock's start, Unix seconds

  static LaunchOptions& Current() { return RuntimeState<LaunchOptions>(); }
};

}  // namespace engine
