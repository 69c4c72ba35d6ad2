#pragma once
#include <cstdint>

namespace engine {

// The device's wall clock, as Unix seconds. It reads the system clock plus an offset; a run can
// pin it to a start epoch (then it advances with the runtime's unscaled time, so a headless run is
// reproducible) and scripts can move it forward to simulate time away. The pin and the offset
// belong to the current runtime's clock.
class Clock {
 public:
  // Unix seconds now (fractional).
  static double NowUnix();
  // Pins the clock: from now on it reads `epoch` plus the unscaled seconds the runtime has run.
  static void Pin(double epoch);
  static bool IsPinned();
  // Moves the clock by this many seconds (may be negative).
  static void Advance(double seconds);
  // Back to the plain system clock with no offset.
  static void Reset();
  // UTC offset of the local time zone at this Unix time, in seconds.
  static int64_t LocalOffsetSeconds(int64_t unixSeconds);
};

}  // namespace engine
