/*
 * Checks the clock and the order of work in one runtime frame. A component counts its FixedUpdate
 * and Update calls while the tests feed frames of known length, change the time scale or send one
 * very long frame. Others log each stage of a single frame, or compare the clocks of two identical
 * runs.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Counter : Component {
  int fixed = 0, updates = 0;
  float lastFixedDelta = 0, lastDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // The same DeltaTime call gives the fixed step here and the frame's scaled time in Update.
    lastFixedDelta = Time::DeltaTime();
  }
  void Update() override {
    ++updates;
    lastDelta = Time::DeltaTime();
  }
};
}  // namespace

class FrameLoop : public RuntimeTest {};

TEST_F(FrameLoop, FixedStepsFollowScaledTime) {
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  Frames(60);  // one second of 1/60 frames
  // One second holds 50 steps of 0.02.
  EXPECT_EQ(counter->fixed, 50);
  EXPECT_EQ(counter->updates, 60);
  EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->lastDelta, 1.0f / 60.0f);

  Time::SetTimeScale(0.5f);
  Frames(60);
  // At half speed 60 frames add 0.5 scaled seconds, so 25 steps on top of the first 50.
  EXPECT_EQ(counter->fixed, 75);
}

TEST_F(FrameLoop, TimeScaleZeroFreezesScaledTimeButNotUnscaled) {
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  Frames(1);
  const int fixedBefore = counter->fixed;
  const double scaledBefore = Time::TimeSinceStart();
  const double unscaledBefore = Time::UnscaledTime();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(counter->fixed, fixedBefore);
  // One frame before the freeze and 30 during it.
  EXPECT_EQ(counter->updates, 31);  // Update still runs every frame
  EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), scaledBefore);
  EXPECT_NEAR(Time::UnscaledTime() - unscaledBefore, 0.5, 1e-5);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-7);
}

TEST_F(FrameLoop, ALongFrameIsCappedAndSimulatedInFixedSteps) {
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  FrameOf(5.0f);
  // The longest frame simulated is a third of a second: about 16 fixed steps, not 250.
  EXPECT_GE(counter->fixed, 16);
  // A third of a second divided by 0.02 is 16.7, hence 16 steps with a 17th tolerated.
  EXPECT_LE(counter->fixed, 17);
}

TEST_F(FrameLoop, SystemsRunAtTheirPointsOfTheFrame) {
  // Local classes cannot use the automatic variables of the function around them, so the hooks
  // reach the vector through a static pointer.
  static std::vector<std::string>* log = nullptr;
  std::vector<std::string> entries;
  log = &entries;
  struct Probe : RuntimeSystem {
    void FrameStart() override { log->push_back("FrameStart"); }
    void FixedStep(float) override { log->push_back("FixedStep"); }
    void LateFrame(float, float) override { log->push_back("LateFrame"); }
    void Render() override { log->push_back("Render"); }
    void FrameEnd() override { log->push_back("FrameEnd"); }
  };
  struct Hooks : Component {
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
  };
  runtime->AddSystem(std::make_unique<Probe>());
  GameObject::Create("h")->AddComponent<Hooks>();
  // Exactly one fixed step long, so the fixed stages show up once.
  FrameOf(0.02f);
  EXPECT_EQ(entries, (std::vector<std::string>{"FrameStart", "FixedUpdate", "FixedStep", "Update", "LateUpdate",
                                               "LateFrame", "Render", "FrameEnd"}));
  EXPECT_NE(runtime->GetSystem<Probe>(), nullptr);
  log = nullptr;
}

TEST_F(FrameLoop, RunsAreDeterministic) {
  // Two runtimes fed the same frames produce the same clock.
  auto run = [] {
    // Time is global, so the second run matches only if a new Runtime starts the clock afresh. The
    // totals are compared exactly, without a tolerance.
    Runtime rt;
    for (int i = 0; i < 100; ++i) rt.Frame(i % 3 == 0 ? 0.03f : 1.0f / 60.0f);
    return std::make_pair(Time::TimeSinceStart(), Time::FrameCount());
  };
  EXPECT_EQ(run(), run());
}
