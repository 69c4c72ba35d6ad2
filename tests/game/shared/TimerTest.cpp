/*
 * Drives a Timer by hand in fixed steps and checks what it reports through its two events and its
 * getters. Most tests use Watched, which subscribes before the timer starts, then records the
 * reported times and counts the expiries. Time moves by the amounts passed to TimerUpdate, so no
 * real clock is involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shared/Timer.h"

namespace {
struct Watched {
  Timer timer;
  std::vector<float> changes;
  int ups = 0;
  // Both callbacks capture this, so a Watched must stay where it was built; a copy would still
  // write to the old object.
  Watched() {
    timer.OnTimeChange.Add([this](float t) { changes.push_back(t); });
    timer.OnTimeUp.Add([this] { ++ups; });
  }
};
}  // namespace

TEST(Timer, CountUpReportsTheLengthNotTheOvershootThenExpiresOnce) {
  Watched w;
  w.timer.SetTimerStart(1.0f, true);
  // The sums are 0.4, 0.8 and 1.2, the last reported as the length 1.0; the two updates left find
  // the timer stopped.
  for (int i = 0; i < 5; ++i) w.timer.TimerUpdate(0.4f);
  ASSERT_EQ(w.changes.size(), 3u);
  EXPECT_FLOAT_EQ(w.changes[0], 0.4f);
  EXPECT_FLOAT_EQ(w.changes[1], 0.8f);
  EXPECT_FLOAT_EQ(w.changes[2], 1.0f);
  EXPECT_EQ(w.ups, 1);
  EXPECT_FALSE(w.timer.IsTimerStart());
}

TEST(Timer, CountDownPastZeroReportsZeroAndKeepsTheNegativeRemainder) {
  Watched w;
  w.timer.SetTimerStart(1.0f, false);
  w.timer.TimerUpdate(1.5f);
  EXPECT_EQ(w.changes, (std::vector<float>{0.0f}));
  EXPECT_EQ(w.ups, 1);
  // 1.0 - 1.5 = -0.5: the reported time is held at zero, the remainder is not.
  EXPECT_FLOAT_EQ(w.timer.RemainTime(), -0.5f);
  w.timer.TimerUpdate(1.0f);
  EXPECT_EQ(w.ups, 1);
}

TEST(Timer, ReversingMidwayCountsBackFromTheCurrentTime) {
  Watched w;
  w.timer.SetTimerStart(1.0f, true);
  w.timer.TimerUpdate(0.3f);
  w.timer.SetTimerStartWithCountinueTime(1.0f, false);
  w.timer.TimerUpdate(0.1f);
  // Up 0.3, then down 0.1 from there, gives 0.2.
  EXPECT_NEAR(w.timer.CurTime(), 0.2f, 1e-6f);
  EXPECT_NEAR(w.timer.RemainTime(), 0.2f, 1e-6f);
}

TEST(Timer, RestartFromExpiryKeepsACountUpButNotACountDown) {
  Timer up;
  up.OnTimeUp.Add([&up] { up.SetTimerStart(1.0f, true); });
  up.SetTimerStart(1.0f, true);
  up.TimerUpdate(1.0f);
  EXPECT_TRUE(up.IsTimerStart());

  Timer down;
  down.OnTimeUp.Add([&down] { down.SetTimerStart(1.0f, false); });
  down.SetTimerStart(1.0f, false);
  down.TimerUpdate(1.0f);
  EXPECT_FALSE(down.IsTimerStart());
}

TEST(Timer, StoppedTimerIgnoresUpdatesAndKeepsItsTime) {
  Watched w;
  w.timer.SetTimerStart(2.0f, true);
  w.timer.TimerUpdate(0.5f);
  w.timer.stopTimer();
  w.timer.TimerUpdate(0.5f);
  EXPECT_FLOAT_EQ(w.timer.CurTime(), 0.5f);
  EXPECT_EQ(w.changes.size(), 1u);
  EXPECT_FLOAT_EQ(w.timer.RemainTime(), 1.5f);
}
