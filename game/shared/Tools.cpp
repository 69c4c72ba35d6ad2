#include "game/shared/Tools.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/shared/ActiveStateUtil.h"

bool Tools::IsCurPointOverUI(engine::Vec2 touchPos) {
  return pointOverUI ? pointOverUI(touchPos) : false;
}

bool Tools::IsSceneObjectInCamera(engine::Vec3 pos) {
  return pointInMainCamera ? pointInMainCamera(pos) : false;
}

engine::Vec3 Tools::GetBezierPoint(engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end, float t) {
  const float u = 1.0f - t;
  return u * u * start + 2.0f * u * t * middle + t * t * end;
}

int Tools::OpenTargetType(int type) {
  return (currentUIType ? currentUIType() : 0) | type;
}

int Tools::CloseTargetType(int type) {
  return (currentUIType ? currentUIType() : 0) & ~type;
}

void Tools::SetActiveOnlyNotSame(engine::GameObject* target, bool isActive) {
  if (!target) return;
  if (ActiveStateUtil::IsActive(target) != isActive) target->SetActive(isActive);
}

engine::DateTime Tools::ChangeUnixTimeToDataTime(int32_t unixTime) {
  // The local wall-clock reading of the epoch, plus the seconds.
  return engine::DateTime::FromUnixLocal(0.0).AddSeconds(static_cast<double>(unixTime));
}

int32_t Tools::ChangeDataTimeToUnixTimeStamp(const engine::DateTime& dateTime) {
  const double seconds = dateTime.SecondsSince(engine::DateTime::FromUnixLocal(0.0));
  return static_cast<int32_t>(std::trunc(seconds));
}
