/*
 * Stateless helpers: points are tested against the interface and the camera's view, screen flags
 * are combined with the current set, and Unix seconds are converted in both directions through the
 * same local reading of the epoch.
 */
#include "game/shared/Tools.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISystem.h"
#include "game/shared/ActiveStateUtil.h"
#include "game/shared/ScreenTypes.h"

namespace {
int CurrentTypes() {
  const ScreenTypes* types = engine::Service<ScreenTypes>();
  return types ? types->CurUIType() : 0;
}
}  // namespace

bool Tools::IsCurPointOverUI(engine::Vec2 touchPos) {
  return engine::ui::IsPointerOverUI(touchPos);
}

bool Tools::IsSceneObjectInCamera(engine::Vec3 pos) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const engine::Vec3 v = camera->WorldToViewportPoint(pos);
  return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f && v.z >= camera->nearClipPlane &&
         v.z <= camera->farClipPlane;
}

engine::Vec3 Tools::GetBezierPoint(engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end, float t) {
  const float u = 1.0f - t;
  // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  return u * u * start + 2.0f * u * t * middle + t * t * end;
}

int Tools::OpenTargetType(int type) {
  return CurrentTypes() | type;
}

int Tools::CloseTargetType(int type) {
  // With flags 6 set, closing 2 leaves 4; closing a flag that is not set changes nothing.
  return CurrentTypes() & ~type;
}

void Tools::SetActiveOnlyNotSame(engine::GameObject* target, bool isActive) {
  if (!target) return;
  // The comparison uses the state in the hierarchy, not the object's own flag.
  if (ActiveStateUtil::IsActive(target) != isActive) target->SetActive(isActive);
}

engine::DateTime Tools::ChangeUnixTimeToDataTime(int32_t unixTime) {
  // The local wall-clock reading of the epoch, plus the seconds.
  return engine::DateTime::FromUnixLocal(0.0).AddSeconds(static_cast<double>(unixTime));
}

int32_t Tools::ChangeDataTimeToUnixTimeStamp(const engine::DateTime& dateTime) {
  const double seconds = dateTime.SecondsSince(engine::DateTime::FromUnixLocal(0.0));
  // Truncation goes towards zero: 1.9 gives 1 and -1.9 gives -1.
  return static_cast<int32_t>(std::trunc(seconds));
}
