/*
 * Converts between calendar fields and one count of 100-nanosecond ticks, and supplies the current
 * time. The constructor folds date and time into ticks, and the accessors split them again by
 * whole days. The default clock reads local time once as an anchor, then adds the time elapsed on
 * the boot clock until Resync drops the anchor. Now goes through a replaceable source, which
 * ManualClock uses to supply its own time.
 */
#include "core/utils/datetime.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/time/civildate.h"

namespace Tavoro::Core::Runtime::Utils {

namespace {
// DateTime counts from 1 January of year 1; the engine's calendar counts
// from 1970.
constexpr int64_t kDaysFromYearOneTo1970 = 719162;
// 1 January 1970 is day 0 for the engine and day 719162 here.
int64_t DaysFromCivil(int64_t y, int m, int d) { return eng::DaysFromCivil(y, m, d) + kDaysFromYearOneTo1970; }
void CivilFromDays(int64_t days, int& y, int& m, int& d) { eng::CivilFromDays(days - kDaysFromYearOneTo1970, y, m, d); }
using eng::FloorDiv;

int64_t ToTicks(double amount, int64_t unit) { return static_cast<int64_t>(std::llround(amount * static_cast<double>(unit))); }
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : ticks_(DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
             second * TicksPerSecond + millisecond * TicksPerMillisecond) {}

int64_t DateTime::TimeOfDayTicks() const { return ticks_ - FloorDiv(ticks_, TicksPerDay) * TicksPerDay; }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay), y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay), y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay), y, m, d);
  return d;
}

Utils::DayOfWeek DateTime::DayOfWeek() const {
  // 1 January of year 1 was a Monday.
  const int64_t days = FloorDiv(ticks_, TicksPerDay);
  // Day 0 gives 1, a Monday. The second modulo lifts negative remainders: day -2 gives -1, then 6,
  // a Saturday.
  return static_cast<Utils::DayOfWeek>(((days + 1) % 7 + 7) % 7);
}

DateTime DateTime::AddDays(double v) const { return AddTicks(ToTicks(v, TicksPerDay)); }
DateTime DateTime::AddHours(double v) const { return AddTicks(ToTicks(v, TicksPerHour)); }
DateTime DateTime::AddMinutes(double v) const { return AddTicks(ToTicks(v, TicksPerMinute)); }
DateTime DateTime::AddSeconds(double v) const { return AddTicks(ToTicks(v, TicksPerSecond)); }
DateTime DateTime::AddMilliseconds(double v) const { return AddTicks(ToTicks(v, TicksPerMillisecond)); }

// ---- clock ------------------------------------------------------------------

namespace {
int64_t BootTicks() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  // This clock also counts time spent in suspend, and setting the wall clock does not move it.
  clock_gettime(CLOCK_BOOTTIME, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return static_cast<int64_t>(ts.tv_sec) * DateTime::TicksPerSecond + ts.tv_nsec / 100;
}

struct Anchor {
  std::mutex lock;
  bool set = false;
  DateTime local;
  int64_t boot = 0;
};
Anchor& TheAnchor() {
  static Anchor a;
  return a;
}

DateTime CorrectedNow(void*) {
  Anchor& a = TheAnchor();
  std::lock_guard<std::mutex> g(a.lock);
  const int64_t boot = BootTicks();
  if (!a.set) {
    a.local = Clock::SystemLocalNow();
    a.boot = boot;
    a.set = true;
  }
  // An anchor of 12:00:00 taken at boot second 50 gives 12:00:10 at boot second 60, even if the
  // system clock was changed in between.
  return a.local.AddTicks(boot - a.boot);
}

Clock::Source source = &CorrectedNow;
void* sourceUser = nullptr;
}  // namespace

DateTime Clock::Now() { return source(sourceUser); }

void Clock::SetSource(Source s, void* user) {
  source = s ? s : &CorrectedNow;
  sourceUser = s ? user : nullptr;
}

void Clock::ResetSource() { SetSource(nullptr); }

void Clock::Resync() {
  Anchor& a = TheAnchor();
  std::lock_guard<std::mutex> g(a.lock);
  a.set = false;
}

DateTime Clock::SystemLocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // localtime_r is not required to read the time zone setting itself, so it is loaded first.
  tzset();
  std::tm tm{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec)
      .AddTicks(ts.tv_nsec / 100);
}

ManualClock::ManualClock(DateTime start) : now_(start) {
  // The source keeps a raw pointer to this object, which must stay at its address until the
  // destructor restores the default source, even if another source was set before it.
  Clock::SetSource([](void* self) { return static_cast<ManualClock*>(self)->now_; }, this);
}
ManualClock::~ManualClock() { Clock::ResetSource(); }

}  // namespace Tavoro::Core::Runtime::Utils
