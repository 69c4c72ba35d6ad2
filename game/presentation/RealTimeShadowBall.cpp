/*
 * Sets the shadow's values in the constructor, ahead of the Create call in ShadowComponent's
 * Awake.
 */
#include "game/presentation/RealTimeShadowBall.h"

RealTimeShadowBall::RealTimeShadowBall() {
  shadow.ShadowReceiverLayer = 1u << 15;
  shadow.ShadowCasterLayer = 1u << 12;
  shadow.CastingDistance = 20.0f;
  shadow.ShadowPicSizeW = 512;
  shadow.ShadowPicSizeH = 512;
  shadow.ShadowAngle = engine::Vec3(42.0f, -15.0f, 0.0f);
  shadow.mLightNess = 0.7f;
  shadow.extraWidth = 0.6f;
}
