// The browser's frame loop: the page calls one frame before each repaint (requestAnimationFrame).
// The desktop's loop is MainLoop.cpp.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>

#include "engine/platform/MainLoop.h"

namespace engine {
namespace {

// Lives as long as the frames run: main has returned to the browser by then.
struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};

void RunFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  if (loop->finish) loop->finish();
  delete loop;
}

}  // namespace

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
  // fps 0: the browser's own pace; false: Run returns to its caller instead of never returning.
  emscripten_set_main_loop_arg(RunFrame, new Loop{std::move(frame), std::move(finish)}, 0, false);
}

bool MainLoop::BrowserDriven() {
  return true;
}

}  // namespace engine
#endif
