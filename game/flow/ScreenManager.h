#pragma once
#include "engine/core/Math.h"

// The screen manager as the game controller reaches it: the screens' part of the reset, the
// button layers, the main screen's decoration and the mapping of viewport points onto the
// interface plane. Provided by UIManager. Without a provider the screens are not reset, no layer
// is pushed, and a viewport point stays in viewport coordinates.
class ScreenManager {
 public:
  virtual ~ScreenManager() = default;

  // The empty screen-type set: no button responds (UIManager::None).
  static constexpr int None = 0;

  // The screens' part of the reset at the start of every kick cycle.
  virtual void ResetUI() = 0;
  // Saves the current screen-type set and makes `type` the only live one (None: no button).
  virtual void ShowPopupDisabledOtherPanel(int type) = 0;
  // Hides the main screen's decoration while a kick is under way.
  virtual void HideLightObj() = 0;
  // Viewport point (0..1, origin bottom left) → interface plane (origin centre).
  virtual engine::Vec3 ChangeViewPosToUIPos(engine::Vec3 pos) const = 0;
};
