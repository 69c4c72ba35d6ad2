#pragma once
#include "engine/core/Event.h"

namespace engine {

// Size of the current runtime's drawable area in pixels (480 × 800 until a window or renderer
// says otherwise), and a notification when it changes (layouts that fit the aspect ratio
// subscribe).
class Screen {
 public:
  static int Width();
  static int Height();
  // Sets the size; raises onResize when it changed.
  static void SetSize(int width, int height);
  static Event<int, int>& OnResize();
};

}  // namespace engine
