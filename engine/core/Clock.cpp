#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {
bool pinned = false;
double pinEpoch = 0.0;
double pinStartUnscaled = 0.0;
double offset = 0.0;
}  // namespace

double Clock::NowUnix() {
  if (pinned) return pinEpoch + (Time::UnscaledTime() - pinStartUnscaled) + offset;
  using namespace std::chrono;
  double now = duration<double>(system_clock::now().time_since_epoch()).count();
  return now + offset;
}

void Clock::Pin(double epoch) {
  pinned = true;
  pinEpoch = epoch;
  pinStartUnscaled = Time::UnscaledTime();
  offset = 0.0;
}

bool Clock::IsPinned() {
  return pinned;
}

void Clock::Advance(double seconds) {
  offset += seconds;
}

void Clock::Reset() {
  pinned = false;
  offset = 0.0;
}

int64_t Clock::LocalOffsetSeconds(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace engine
