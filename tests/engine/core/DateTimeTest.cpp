/*
 * Checks that calendar fields survive the trip through DateTime, that tick counts agree with the
 * known epochs, and that Unix times far outside the calendar are held at its ends. The clock test
 * pins a time shared by the whole process, moves it on by hand and releases it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

using engine::DateTime;

TEST(DateTime, CivilFieldsFromTicks) {
  struct Case {
    // The rows include the calendar's first day, the last second of a leap day, and March of 2100,
    // a century year without one.
    int y, mo, d, h, mi, s;
  } cases[] = {{1, 1, 1, 0, 0, 0},        {1601, 1, 1, 0, 0, 0},     {1970, 1, 1, 0, 0, 0},
               {2000, 2, 29, 23, 59, 59}, {2026, 12, 23, 1, 13, 36}, {2100, 3, 1, 12, 0, 0}};
  for (const Case& c : cases) {
    DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
  }
}

TEST(DateTime, EpochsMatchTheirWellKnownTickCounts) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(1601, 1, 1).Ticks(), DateTime::FileTimeEpochTicks);
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  // One day and half a second after the epoch: the text shows whole seconds, so the half is
  // dropped.
  EXPECT_EQ(DateTime::FromUnixUtc(86400.5).ToString(), "1970-01-02 00:00:00");
  // 2024 is a leap year, so 31 + 29 + 1 = 61, counting from 1.
  EXPECT_EQ(DateTime(2024, 3, 1).DayOfYear(), 61);
}

// A clock beyond the calendar reads as its end: its ticks would not fit 64 bits.
TEST(DateTime, ClocksBeyondTheCalendarReadAsItsEnds) {
  EXPECT_EQ(DateTime::FromUnixUtc(1e300).ToString(), "9999-12-31 23:59:59");
  EXPECT_EQ(DateTime::FromUnixUtc(-1e300).ToString(), "0001-01-01 00:00:00");
  // A time that is not a number has no nearer end to go to and reads as the Unix epoch.
  EXPECT_EQ(DateTime::FromUnixUtc(std::nan("")).ToString(), "1970-01-01 00:00:00");
  EXPECT_LE(DateTime::FromUnixLocal(1e19).Year(), 10000);
}

TEST(Clock, PinnedClockFollowsAdvances) {
  engine::Clock::Pin(1'700'000'000.0);
  EXPECT_DOUBLE_EQ(engine::Clock::NowUnix(), 1'700'000'000.0);
  engine::Clock::Advance(7200);
  EXPECT_DOUBLE_EQ(engine::Clock::NowUnix(), 1'700'007'200.0);
  // Without the reset, later tests in the same process would still see the pinned time.
  engine::Clock::Reset();
  EXPECT_FALSE(engine::Clock::IsPinned());
}
