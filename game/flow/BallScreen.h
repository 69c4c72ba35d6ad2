#pragma once

// The ball collection screen's unlocks. Provided by UI_Ball. Without a provider the game
// controller stores each unlock in the profile at once, with no presentation.
class BallScreen {
 public:
  virtual ~BallScreen() = default;

  // Unlocks ball `ID` with its celebration; the unlock is stored once it has been shown.
  virtual void UnlockBalls(int ID) = 0;
  // Unlocks ball `ID` silently: stored, mission and arrow reminders refreshed.
  virtual void UnlockBallsWithOutEffect(int ID) = 0;
};
