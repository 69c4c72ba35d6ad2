#pragma once
#include <functional>

namespace engine {

// The program's frame loop, which the platform drives. `frame` runs one frame and returns false
// once the run is over; `finish` then runs once.
//
// On the desktop Run calls `frame` back to back and returns after `finish`. In the browser the
// page drives the frames (requestAnimationFrame, through emscripten_set_main_loop_arg; no
// ASYNCIFY): Run hands both functions over and returns at once, `frame` runs before each repaint
// and `finish` after the last frame. Whatever they use must therefore outlive Run's caller (main
// returns while the game goes on): keep it on the heap there.
class MainLoop {
 public:
  static void Run(std::function<bool()> frame, std::function<void()> finish = {});
  // True when the frames come from the browser, so Run returns before the run is over.
  static bool BrowserDriven();
};

}  // namespace engine
