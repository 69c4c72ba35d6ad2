#pragma once
#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Geometry, input and time helpers shared by the game.
class Tools {
 public:
  static constexpr int RAY_LENGTH = 10;

  // True when the screen point (pixels) is over an interface control on layer 9, so a tap there
  // does not kick (the interface toolkit's hit test).
  static bool IsCurPointOverUI(engine::Vec2 touchPos);
  // True when the world point is inside the main camera's view: viewport (0,0)–(1,1) and depth
  // between the near and far planes (both inclusive). False without a main camera.
  static bool IsSceneObjectInCamera(engine::Vec3 pos);
  // The quadratic Bézier point (1−t)²·start + 2(1−t)t·middle + t²·end.
  static engine::Vec3 GetBezierPoint(engine::Vec3 startPoint, engine::Vec3 middlePoint, engine::Vec3 endPoint,
                                     float factor);
  // The screen manager's current screen-type flags (the ScreenTypes service; 0 without one) with
  // `type` set, or cleared; nothing is stored.
  static int OpenTargetType(int type);
  static int CloseTargetType(int type);
  // Sets the active flag only when it differs from the object's present state.
  static void SetActiveOnlyNotSame(engine::GameObject* target, bool isActive);
  // The local date-time of 1970-01-01 00:00 UTC plus unixTime seconds.
  static engine::DateTime ChangeUnixTimeToDataTime(int32_t unixTime);
  // Whole seconds from the local date-time of 1970-01-01 00:00 UTC to dateTime (truncated).
  static int32_t ChangeDataTimeToUnixTimeStamp(const engine::DateTime& dateTime);
};
