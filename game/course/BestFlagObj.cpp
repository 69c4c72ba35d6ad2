/*
 * Stands a flag at the record spot and bends it down with distance. ShowBest fixes the base
 * position in OPos, and UpdatePos derives the lowered position from it while the flag is shown.
 */
#include "game/course/BestFlagObj.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/course/WorldLabel.h"
#include "game/progression/PlayerPrefsManager.h"

void BestFlagObj::Awake() {
  provision_.Provide(this);
  if (!m_tra) m_tra = &transform();
  if (!MainCam) MainCam.Reset(engine::Camera::Main());
}

void BestFlagObj::ShowBest() {
  gameObject().SetActive(true);
  if (WorldLabel* label = disLabel.Get()) label->SetText(std::to_string(PlayerPrefsManager::MaxDistance()) + "m");
  OPos = PlayerPrefsManager::GetMaxDistancePos() + engine::Vec3(0.0f, HEIGHT_OFFSET, 0.0f);
  (m_tra ? *m_tra : transform()).SetPosition(OPos);
  isShow = true;
}

void BestFlagObj::HideBest() {
  isShow = false;
  gameObject().SetActive(false);
}

void BestFlagObj::UpdatePos(float EularRatio) {
  if (!isShow) return;
  // Looks again if Awake found no main camera or the reference has since gone.
  if (!MainCam) MainCam.Reset(engine::Camera::Main());
  engine::Camera* cam = MainCam.Get();
  if (!cam) return;
  vPos = cam->WorldToScreenPoint(OPos);
  // Starting from OPos keeps the drop from adding up over calls. At 116 units and ratio 0.5, d is
  // 2 and the flag sinks by 2.
  const float d = vPos.z / CURVE_DISTANCE;
  (m_tra ? *m_tra : transform()).SetPosition(OPos - engine::Vec3(0.0f, d * d * EularRatio, 0.0f));
}
