#pragma once
#include "engine/core/Math.h"

// The particle effects other classes ask for by name. Provided by FxManager. Without a provider
// no effect plays (and neither does the sound some of them carry).
class Effects {
 public:
  virtual ~Effects() = default;

  // Paying a kick's reward, and a doubled one.
  virtual void NormalGoldFxShow() = 0;
  virtual void DoubleGoldFxShow() = 0;
  // The in-air tap bounce at a contact point, looking along its normal.
  virtual void ShowBounce(engine::Vec3 pos, engine::Vec3 normalDir) = 0;
  // The ball's impact on a car.
  virtual void ShowSmokeFx(engine::Vec3 position) = 0;
  // The white flash of a Perfect strike.
  virtual void PlayHitCamera() = 0;
  // Fireworks at a viewport point, with the unlock sound when `playsound`.
  virtual void ShowFireworks(engine::Vec3 viewPos, bool playsound) = 0;
  // The upgrade firework at a viewport point (the upgrade button).
  virtual void ShowUpgradeFireworks(engine::Vec3 viewPos) = 0;
  // Confetti ribbons over the reward cup's count, and lower for the mission celebration.
  virtual void ColorRibbonShow() = 0;
  virtual void ColorRibbonShowLow() = 0;
  // The rotating glow of a level-up, and lower for the mission celebration.
  virtual void RotateFxShow() = 0;
  virtual void RotateFxShowLow() = 0;
};
