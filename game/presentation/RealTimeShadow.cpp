/*
 * Fills in the shadow's settings at construction, so they stand before ShadowComponent's Awake
 * calls Create on it.
 */
#include "game/presentation/RealTimeShadow.h"

RealTimeShadow::RealTimeShadow() {
  shadow.ShadowReceiverLayer = 1u << 15;
  shadow.ShadowCasterLayer = 1u << 21;
  shadow.CastingDistance = 10.0f;
  shadow.ShadowPicSizeW = 1024;
  shadow.ShadowPicSizeH = 1024;
  shadow.ShadowAngle = engine::Vec3(63.0f, -19.0f, 0.0f);
  shadow.mLightNess = 0.7f;
  shadow.extraWidth = 0.6f;
}
