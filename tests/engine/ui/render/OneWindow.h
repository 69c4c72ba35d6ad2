#pragma once
// Shaders are cached across renderers, so a test process draws in one GL context only: ctest runs
// every case in its own process, and a case run after another in the same process is skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/render/frames/GlTestWindow.h"

namespace uirender {

inline std::unique_ptr<engine::Window> OpenOnce(std::string* why, int width, int height) {
  static int opened = 0;
  if (opened++ > 0) {
    *why = "one window a process (ctest runs each case on its own)";
    return nullptr;
  }
  return testgl::OpenWindow(why, width, height);
}

}  // namespace uirender
