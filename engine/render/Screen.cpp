/*
 * Keeps the drawable size in one record per runtime, which the getters, SetSize and the resize
 * event share.
 */
#include "engine/render/Screen.h"

#include "engine/scene/RuntimeState.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 480;
  int height = 800;
  Event<int, int> resized;
};

ScreenState& State() {
  return RuntimeState<ScreenState>();
}

}  // namespace

int Screen::Width() {
  return State().width;
}

int Screen::Height() {
  return State().height;
}

Event<int, int>& Screen::OnResize() {
  return State().resized;
}

void Screen::SetSize(int width, int height) {
  ScreenState& s = State();
  // Both fields are stored before the event is raised, so a listener that calls Width() reads the
  // new size.
  if (width <= 0 || height <= 0 || (width == s.width && height == s.height)) return;
  s.width = width;
  s.height = height;
  s.resized.Invoke(width, height);
}

}  // namespace engine
