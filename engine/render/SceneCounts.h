#pragma once

namespace engine {

// What the scene shows now, counted over the enabled renderers and projectors of active objects:
// live particles of every particle system, trails that are emitting, projectors that draw (with
// a material). Works headless too. For statistics, not for game rules.
struct SceneCounts {
  int particles = 0;
  int trails = 0;
  int projectors = 0;

  static SceneCounts Now();
};

}  // namespace engine
