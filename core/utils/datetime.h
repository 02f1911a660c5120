#pragma once
#include <compare>
#include <cstdint>

namespace Tavoro::Core::Runtime::Utils {

enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date with time of day, counted in ticks (tenths of a
// microsecond) from 1 January of year 1. It carries no time zone: the core
// library works on local clock readings, and differences are taken on the
// clock values as they stand.
class DateTime {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  constexpr int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDayTicks() / TicksPerHour); }
  int Minute() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(TimeOfDayTicks() / TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMillisecond % 1000); }
  Utils::DayOfWeek DayOfWeek() const;
  // The same date at 00:00.
  DateTime Date() const { return DateTime(ticks_ - TimeOfDayTicks()); }
  int64_t TimeOfDayTicks() const;

  DateTime AddTicks(int64_t t) const { return DateTime(ticks_ + t); }
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double ms) const;

  // Ticks from `other` to this.
  constexpr int64_t operator-(const DateTime& other) const { return ticks_ - other.ticks_; }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  int64_t ticks_ = 0;
};

// Local date-time source for the core library. The built-in source reads
// the system's local time once, then moves on with the machine's own
// monotonic clock (which keeps counting while the device sleeps), so that
// turning the device clock forward or back while the game runs does not
// skip a count-down. Tests install a source of their own.
class Clock {
 public:
  using Source = DateTime (*)(void* user);
  static DateTime Now();
  // A source returning the local date-time; `user` is handed back to it.
  static void SetSource(Source source, void* user = nullptr);
  // Back to the built-in source.
  static void ResetSource();
  // Reads the system's local time again (after a deliberate change of the
  // device clock or the time zone).
  static void Resync();
  // The system's local time right now, uncorrected.
  static DateTime SystemLocalNow();
};

// Installs a fixed, hand-moved clock for the life of a scope (tests).
class ManualClock {
 public:
  explicit ManualClock(DateTime start);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  DateTime now() const { return now_; }
  void Set(DateTime t) { now_ = t; }
  void AdvanceSeconds(double s) { now_ = now_.AddSeconds(s); }

 private:
  DateTime now_;
};

}  // namespace Tavoro::Core::Runtime::Utils
