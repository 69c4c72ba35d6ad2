#pragma once
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

// The pick-up spawner as the game controller and the ball reach it. Provided by
// ItemsToolManager. Without a provider there is nothing to reshuffle and no coin in the air.
class PickUps {
 public:
  virtual ~PickUps() = default;

  // Reshuffles the ground items and brings back the taken ones (every reset after the first).
  virtual void Reset() = 0;
  // Places the air coins along the path a kick of force `Addforce` predicts.
  virtual void SimulateAirItemPath(engine::Rigidbody& rigi, engine::Vec3 Addforce) = 0;
};
