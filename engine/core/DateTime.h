#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A calendar date-time counted in ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian),
// with no time zone of its own: whoever makes one says whether it is local or UTC time.
class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  // Ticks from 0001-01-01 to 1601-01-01 (the start of Windows file times).
  static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;

  DateTime() = default;
  explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // The local date-time of the clock now, and the UTC one.
  static DateTime Now();
  static DateTime UtcNow();
  // Local and UTC date-times of a Unix time in seconds.
  static DateTime FromUnixLocal(double unixSeconds);
  static DateTime FromUnixUtc(double unixSeconds);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfYear() const;
  // Days since 0001-01-01.
  int64_t DayNumber() const { return ticks_ / (TicksPerSecond * 86400); }
  DateTime Date() const { return DateTime(DayNumber() * TicksPerSecond * 86400); }

  DateTime AddSeconds(double seconds) const {
    return DateTime(ticks_ + static_cast<int64_t>(seconds * TicksPerSecond));
  }
  double SecondsSince(const DateTime& other) const {
    return static_cast<double>(ticks_ - other.ticks_) / TicksPerSecond;
  }
  // "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;

  auto operator<=>(const DateTime&) const = default;

 private:
  void Civil(int& year, int& month, int& day) const;
  int64_t ticks_ = 0;
};

}  // namespace engine
