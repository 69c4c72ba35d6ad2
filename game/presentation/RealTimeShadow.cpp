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

void RealTimeShadow::Awake() {
  SceneSingleton<RealTimeShadow>::Awake();
  shadow.Create(gameObject());
  provision_.Provide(this);
}

void RealTimeShadow::OnDestroy() {
  provision_.Withdraw();
  SceneSingleton<RealTimeShadow>::OnDestroy();
}

void RealTimeShadow::EnableRealTimeShadow() {
  if (!Enabled()) SetEnabled(true);
  shadow.SetEnabled(true);
}

void RealTimeShadow::DisableRealTimeShadow() {
  if (Enabled()) SetEnabled(false);
  shadow.SetEnabled(false);
}

void RealTimeShadow::Reset(const std::vector<engine::GameObject*>& targetRenderObjList) {
  shadow.Reset(targetRenderObjList, true);
  if (!Enabled()) SetEnabled(true);
}

void RealTimeShadow::LateUpdate() {
  shadow.Follow();
}
