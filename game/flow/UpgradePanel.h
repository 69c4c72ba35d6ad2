#pragma once
#include <functional>

// The upgrade panel as the game controller and the screen manager drive it: button states, the
// free-upgrade badge and offer, its slide in and out, and the upgrade tutorial's end. Provided by
// UI_Upgrade. Without a provider every call does nothing; a free-upgrade video then ends unheeded.
class UpgradePanel {
 public:
  virtual ~UpgradePanel() = default;

  // Refreshes every page's button and the badges.
  virtual void UpdateUpgradeButtonState() = 0;
  // Places or hides the free-upgrade badge.
  virtual void UpdateReminderState() = 0;
  // The offered button's look and collider follow the rewarded video's availability.
  virtual void UpdateUpgradeAdsState(bool isEnabled) = 0;
  // The free upgrade's video ended, watched (true) or not.
  virtual void OnVideoAdsDone(bool isSuccess) = 0;
  // Slides out (the kick tap) and in (the reset).
  virtual void SetPanelHide() = 0;
  virtual void SetPanelShow() = 0;
  // Run once at the next upgrade while the upgrade tutorial is pending (replaces an earlier one).
  virtual void SetOnGuideFinished(std::function<void()> onGuideFinished) = 0;
};
