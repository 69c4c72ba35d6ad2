#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

// A runtime of the fixture's own, with helpers to run frames. (Every case already runs in a fresh
// runtime made by the test main; this one nests in it and is the one the fixture drives.)
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
  void TearDown() override { runtime.reset(); }

  // Runs frames of 1/60 s.
  void Frames(int count = 1) { runtime->RunFrames(count); }
  void FrameOf(float seconds) { runtime->Frame(seconds); }

  std::unique_ptr<engine::Runtime> runtime;
};
