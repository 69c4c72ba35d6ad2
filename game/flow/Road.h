#pragma once

// The endless road as the game controller and the ball reach it. Provided by RoadManager.
// Without a provider nothing is laid or moved, and the floor keeps its material.
class Road {
 public:
  virtual ~Road() = default;

  // Pieces back to their start, then laid around the ball.
  virtual void ResetRoad() = 0;
  virtual void UpdateRoadPoint() = 0;
  // The floor's bounciness follows the ball's.
  virtual void SetFloorMaterial(float bouncer) = 0;
};
