/*
 * Computes wall time from the current runtime's clock state: either the system clock or a pinned
 * start that advances with unscaled time, with a movable offset added to both.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {
TimeState::Wall& W() {
  return Time::State().wall;
}
}  // namespace

double Clock::NowUnix() {
  const TimeState::Wall& w = W();
  // Pinned to 1000 at unscaled time 5 and advanced by 60, the clock reads 1063 at unscaled time 8.
  if (w.pinned) return w.pinEpoch + (Time::UnscaledTime() - w.pinStartUnscaled) + w.offset;
  using namespace std::chrono;
  double now = duration<double>(system_clock::now().time_since_epoch()).count();
  return now + w.offset;
}

void Clock::Pin(double epoch) {
  TimeState::Wall& w = W();
  w.pinned = true;
  w.pinEpoch = epoch;
  w.pinStartUnscaled = Time::UnscaledTime();
  // Earlier Advance calls are dropped, so the pinned clock starts exactly at epoch.
  w.offset = 0.0;
}

bool Clock::IsPinned() {
  return W().pinned;
}

void Clock::Advance(double seconds) {
  W().offset += seconds;
}

void Clock::Reset() {
  TimeState::Wall& w = W();
  w.pinned = false;
  w.offset = 0.0;
}

int64_t Clock::LocalOffsetSeconds(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace engine
