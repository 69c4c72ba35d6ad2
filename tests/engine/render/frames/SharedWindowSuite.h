#pragma once
// A test suite whose tests share one hidden test window: it opens before the suite's first test
// and closes after its last, and every test skips with the reason when no window can be had.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/render/frames/GlTestWindow.h"

namespace testgl {

class SharedWindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_ = OpenWindow(&why_).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  // Derived suites call this first and return when IsSkipped().
  void SetUp() override {
    if (!window_) GTEST_SKIP() << why_;
  }

  static inline engine::Window* window_ = nullptr;
  static inline std::string why_;
};

}  // namespace testgl
