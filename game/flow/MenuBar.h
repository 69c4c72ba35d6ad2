#pragma once

// The menu bar's gold counter. Provided by UI_Menu. Without a provider the gold is paid and
// stored all the same; nothing rolls.
class MenuBar {
 public:
  virtual ~MenuBar() = default;

  // Rolls the counter to the current gold over `time` seconds.
  virtual void UpdateGoldDynamicly(float time) = 0;
  // Rolls it to the gold of the moment once `time` seconds have passed.
  virtual void UpdateGoldDelay(float time) = 0;
};
