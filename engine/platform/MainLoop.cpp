// The desktop's frame loop: the program runs its frames itself (the browser's is MainLoopWeb.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/platform/MainLoop.h"

namespace engine {

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
  while (frame()) {
  }
  if (finish) finish();
}

bool MainLoop::BrowserDriven() {
  return false;
}

}  // namespace engine
#endif
