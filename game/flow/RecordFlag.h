#pragma once

// The flag at the record landing point. Provided by BestFlagObj once it has woken (a flag that
// never woke has never been shown). Without a provider there is nothing to hide or lower.
class RecordFlag {
 public:
  virtual ~RecordFlag() = default;

  // Hidden when the ball comes to rest.
  virtual void HideBest() = 0;
  // Lowered by (d / 58)² × EularRatio as the curved world is, each frame of the camera.
  virtual void UpdatePos(float EularRatio) = 0;
};
