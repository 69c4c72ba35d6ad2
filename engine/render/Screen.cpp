#include "engine/render/Screen.h"

namespace engine {

int Screen::width_ = 480;
int Screen::height_ = 800;

Event<int, int>& Screen::OnResize() {
  static Event<int, int> event;
  return event;
}

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  OnResize().Invoke(width, height);
}

}  // namespace engine
