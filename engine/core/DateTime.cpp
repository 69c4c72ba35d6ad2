/*
 * Turns calendar fields and Unix seconds into one tick count and back. The constructor and the
 * Unix factories count from 1970 and add UnixEpochTicks. The date getters go back through Civil
 * and CivilFromDays, while the time-of-day getters take remainders of the ticks directly. Local
 * time is UTC shifted by the clock's offset before conversion, so the ticks do not record which of
 * the two they hold.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Clock.h"

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so the leap day comes last and January and February belong to the
  // year before.
  y -= m <= 2;
  // An era is 400 years or 146097 days. The - 399 makes the division round down for negative
  // years: y = -1 gives era -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year from 1 March = 0. For 1 May, (153 * 2 + 2) / 5 = 61, the days of March and
  // April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes 146096
  // - 100 + 4 - 1 = 145999, so yoe is 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;

// A clock moved beyond the calendar (0001-01-01 to 9999-12-31) reads as its end; beyond it the
// ticks would not fit 64 bits.
double ClampUnix(double unixSeconds) {
  constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
  // Clamping would let NaN through, and casting NaN to an integer is undefined.
  if (std::isnan(unixSeconds)) return 0.0;
  return std::clamp(unixSeconds, kFirst, kLast);
}

}  // namespace

// Fields are summed without a range check, so 32 January becomes 1 February and hour 24 the next
// midnight.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  ticks_ = UnixEpochTicks + seconds * TicksPerSecond;
}

DateTime DateTime::FromUnixUtc(double unixSeconds) {
  return DateTime(UnixEpochTicks + static_cast<int64_t>(std::floor(ClampUnix(unixSeconds) * TicksPerSecond)));
}

// Clamped before the offset lookup so that the cast fits; FromUnixUtc clamps again because the
// offset can push a time past either end.
DateTime DateTime::FromUnixLocal(double unixSeconds) {
  unixSeconds = ClampUnix(unixSeconds);
  int64_t offset = Clock::LocalOffsetSeconds(static_cast<int64_t>(std::floor(unixSeconds)));
  return FromUnixUtc(unixSeconds + static_cast<double>(offset));
}

DateTime DateTime::Now() {
  return FromUnixLocal(Clock::NowUnix());
}
DateTime DateTime::UtcNow() {
  return FromUnixUtc(Clock::NowUnix());
}

void DateTime::Civil(int& year, int& month, int& day) const {
  int64_t daysSinceUnix = (ticks_ - UnixEpochTicks) / TicksPerDay;
  // Division truncates towards zero, so a time before 1970 that is not midnight needs one day
  // less: one tick before the epoch is 1969-12-31.
  if ((ticks_ - UnixEpochTicks) % TicksPerDay < 0) --daysSinceUnix;
  CivilFromDays(daysSinceUnix, year, month, day);
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
int DateTime::Hour() const {
  return static_cast<int>((ticks_ % TicksPerDay) / (TicksPerSecond * 3600));
}
int DateTime::Minute() const {
  return static_cast<int>((ticks_ % (TicksPerSecond * 3600)) / (TicksPerSecond * 60));
}
int DateTime::Second() const {
  return static_cast<int>((ticks_ % (TicksPerSecond * 60)) / TicksPerSecond);
}

int DateTime::DayOfYear() const {
  int y = Year();
  return static_cast<int>(DayNumber() - DateTime(y, 1, 1).DayNumber()) + 1;
}

std::string DateTime::ToString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return text;
}

}  // namespace engine
