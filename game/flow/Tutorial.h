#pragma once

// The first run's kick and upgrade tutorials. Provided by UI_Guide. Without a provider no
// tutorial step is shown and the game never enters the Guide state.
class Tutorial {
 public:
  virtual ~Tutorial() = default;

  // Shows the kick tutorial while it is pending (sets Guide).
  virtual void SwingGuideShow() = 0;
  // The kick tap that ends it.
  virtual void OnSwingGuideDone() = 0;
  // Shows the upgrade tutorial while it is pending and the kick tutorial is done.
  virtual void ShowUpgradeGuide() = 0;
  // The first upgrade that ends it.
  virtual void OnUpgradeGuideDone() = 0;
};
