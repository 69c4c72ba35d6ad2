#pragma once
#include "engine/core/Event.h"

namespace engine {

// Size of the drawable area in pixels (480 × 800 until a window says otherwise), and a
// notification when it changes (layouts that fit the aspect ratio subscribe).
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  // Sets the size; raises onResize when it changed.
  static void SetSize(int width, int height);
  static Event<int, int>& OnResize();

 private:
  static int width_;
  static int height_;
};

}  // namespace engine
