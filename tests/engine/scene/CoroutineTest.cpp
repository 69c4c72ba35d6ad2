/*
 * Drives coroutines frame by frame and checks what they log. A Runner has one coroutine per kind
 * of wait, writing to the component's own log, which the fixture empties after a first frame. The
 * tests then start a routine, push frames through the runtime and compare the log, or ask how many
 * routines still run.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Runner : Component {
  std::vector<std::string> log;
  Coroutine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("frame" + std::to_string(Time::FrameCount()));
      co_await WaitForNextFrame();
    }
    log.push_back("done");
  }
  Coroutine Seconds(float s) {
    log.push_back("start");
    co_await WaitForSeconds(s);
    log.push_back("scaled");
  }
  Coroutine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  Coroutine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until");
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame();
    log.push_back("end");
  }
  void LateUpdate() override { log.push_back("late"); }
};
}  // namespace

class Coroutines : public RuntimeTest {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    runner = GameObject::Create("runner")->AddComponent<Runner>();
    Frames(1);
    runner->log.clear();
  }
};

TEST_F(Coroutines, RunAtOnceUntilTheFirstWaitThenOncePerFrame) {
  runner->StartCoroutine(runner->Frames(2));
  // StartCoroutine runs the body up to its first co_await before it returns, so the entry is there
  // without a frame. Later the routine resumes ahead of LateUpdate.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame1"}));
  Frames(1);
  Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame1", "frame2", "late", "done", "late"}));
}

TEST_F(Coroutines, ScaledSecondsStopWhileTimeScaleIsZero) {
  runner->StartCoroutine(runner->Seconds(0.5f));
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "scaled"), 0);
  Time::SetTimeScale(1);
  // Half a second is 30 frames of 1/60; one more leaves room for rounding.
  Frames(31);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "scaled"), 1);
}

TEST_F(Coroutines, RealSecondsRunWhileTimeScaleIsZero) {
  Time::SetTimeScale(0);
  runner->StartCoroutine(runner->Realtime(0.25f));
  Frames(16);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "real"), 1);
}

TEST_F(Coroutines, UntilWaitsForThePredicate) {
  bool flag = false;
  runner->StartCoroutine(runner->Until(&flag));
  Frames(5);
  EXPECT_TRUE(std::find(runner->log.begin(), runner->log.end(), "until") == runner->log.end());
  flag = true;
  Frames(1);
  EXPECT_FALSE(std::find(runner->log.begin(), runner->log.end(), "until") == runner->log.end());
}

TEST_F(Coroutines, EndOfFrameRunsAfterLateUpdate) {
  runner->StartCoroutine(runner->EndOfFrame());
  Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(Coroutines, StoppedByIdByDeactivationAndByDestruction) {
  int id = runner->StartCoroutine(runner->Seconds(0.1f));
  runner->StopCoroutine(id);
  Frames(10);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "scaled"), 0);

  // Left alone, the routine would finish after about 6 of the 10 frames. Activating the object
  // again must not bring it back.
  runner->StartCoroutine(runner->Seconds(0.1f));
  runner->gameObject().SetActive(false);
  runner->gameObject().SetActive(true);
  Frames(10);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "scaled"), 0);

  runner->StartCoroutine(runner->Seconds(0.1f));
  // A count of one also shows that the two routines stopped above are gone.
  EXPECT_EQ(runtime->Routines().RunningCount(), 1u);
  Destroy(&runner->gameObject());
  Frames(10);
  EXPECT_EQ(runtime->Routines().RunningCount(), 0u);
}

TEST_F(Coroutines, CannotStartOnAnInactiveObject) {
  runner->gameObject().SetActive(false);
  // Zero means nothing was started. Seconds logs before its first wait, so an empty log proves
  // that not even that part ran.
  EXPECT_EQ(runner->StartCoroutine(runner->Seconds(0.1f)), 0);
  EXPECT_TRUE(runner->log.empty());
}
