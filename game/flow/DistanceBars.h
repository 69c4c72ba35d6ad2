#pragma once

// The distance bars over the play: the kick's distance against the next unlock and the record.
// Provided by UI_DistanceSlider. Without a provider the controller's calls do nothing.
class DistanceBars {
 public:
  virtual ~DistanceBars() = default;

  // The ball's distance, every frame of a flight.
  virtual void UpdateDistanceSlider(float distance) = 0;
  // Slid in at the kick tap, out at the reset.
  virtual void SliderShow() = 0;
  virtual void SliderHide() = 0;
};
