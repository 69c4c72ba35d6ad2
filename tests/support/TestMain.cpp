// The main of every test program. All of a program's tests run in one process (in shuffled order
// under ctest), so each test gets a world of its own: a fresh runtime is current from before the
// fixture is made until after it is gone. Everything a runtime owns (the profile store, the
// registries, the game's static fields, the random sequence) starts afresh for every test; a
// fixture that makes its own runtime (RuntimeTest) nests it inside this one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/scene/Runtime.h"

namespace {

class RuntimePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { runtime_ = std::make_unique<engine::Runtime>(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    // A runtime the test made and never destroyed would outlive the test's own world.
    if (engine::Runtime::CurrentOrNull() != runtime_.get())
      std::fprintf(stderr, "%s.%s left a runtime of its own current\n", test.test_suite_name(), test.name());
    runtime_.reset();
  }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
  return RUN_ALL_TESTS();
}
