/*
 * Converts between date-times and whole seconds counted from `Jan1st2015`, and derives
 * server-corrected time, weekday dates and short duration texts from that. `Setup` stores one
 * offset in `deltaSecondsWithServer`, and the "current" methods add it to the local clock. Call
 * `Setup` before them; until then the offset is 0 and they return plain local time. The
 * conversions and weekday methods work only on their arguments and ignore the offset.
 */
#include "core/utils/timeutils.h"

namespace Tavoro::Core::Runtime::Utils {

namespace {
int64_t SecondsSinceEpoch(DateTime t) { return (t - TimeUtils::Jan1st2015) / DateTime::TicksPerSecond; }
// Numbers Sunday 7 instead of 0, so that the days of a week count up from Monday as 1.
int MondayFirst(DateTime d) {
  int w = static_cast<int>(d.DayOfWeek());
  return w == 0 ? 7 : w;
}
}  // namespace

void TimeUtils::Setup(int32_t currentTimeServer) {
  // If the server says 1000 and the local clock gives 940, the offset is 60, and later readings
  // add 60.
  deltaSecondsWithServer = static_cast<int32_t>(currentTimeServer - SecondsSinceEpoch(Clock::Now()));
}

// The count is negative for a date before 2015 and wraps to a huge number in this unsigned form;
// the `Long` form keeps the sign.
uint64_t TimeUtils::ConvertToTimeInSecond(DateTime time) { return static_cast<uint64_t>(SecondsSinceEpoch(time)); }
int64_t TimeUtils::ConvertToTimeInSecondLong(DateTime time) { return SecondsSinceEpoch(time); }

DateTime TimeUtils::ConvertToDateTime(int32_t timeSecond) {
  // Widened first, so that the product in ticks is computed in 64 bits.
  return Jan1st2015.AddTicks(static_cast<int64_t>(timeSecond) * DateTime::TicksPerSecond);
}
DateTime TimeUtils::ConvertToDateTimeLong(int64_t timeSecond) {
  return Jan1st2015.AddTicks(timeSecond * DateTime::TicksPerSecond);
}

int32_t TimeUtils::GetCurrentTimeInSecond() {
  return static_cast<int32_t>(SecondsSinceEpoch(Clock::Now()) + deltaSecondsWithServer);
}

int64_t TimeUtils::GetCurrentTimeInMilisecond() {
  // The offset is widened before the multiplication, since more than about 24 days in milliseconds
  // does not fit in 32 bits.
  return (Clock::Now() - Jan1st2015) / DateTime::TicksPerMillisecond + static_cast<int64_t>(deltaSecondsWithServer) * 1000;
}

DateTime TimeUtils::GetCurrentDateTime() { return Clock::Now().AddSeconds(deltaSecondsWithServer); }

// The server-corrected clock decides which day is today: at 23:59:30 local time with an offset of
// 60, this is the next day's midnight.
uint64_t TimeUtils::GetTodayMidnightTimeInSecond() { return GetMidnightTimeOfDate(GetCurrentDateTime()); }

uint64_t TimeUtils::GetMidnightTimeOfDate(DateTime date) { return ConvertToTimeInSecond(date.Date()); }

std::string TimeUtils::GetDateTimeFormat() { return dateFormat + " " + timeFormat; }

DateTime TimeUtils::NextDayOfWeek(DateTime from, DayOfWeek dayOfWeek) {
  const int d = static_cast<int>(from.DayOfWeek());
  const int want = static_cast<int>(dayOfWeek);
  // Moves 1 to 7 days ahead, never 0: from Wednesday (3), Friday is 5 - 3 = 2 days on, Monday 1 +
  // 7 - 3 = 5, and Wednesday itself 7.
  return from.AddDays(d < want ? want - d : want + 7 - d);
}

std::string TimeUtils::GetDayOfWeekName(int32_t day) {
  static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return day >= 0 && day < 7 ? names[day] : "";
}

// Writes the largest unit that is not zero and stops after the second one written, skipping zero
// units: 93784 gives "1d:2h" and 86700 gives "1d:5m". The next call overwrites the returned text,
// so copy it to keep it.
const std::string& TimeUtils::FormatTime(int64_t timeInSeconds) {
  strBuilder.clear();
  if (timeInSeconds <= 0) {
    strBuilder = "0s";
    return strBuilder;
  }
  const int64_t days = timeInSeconds / secondsPerDay;
  const int64_t hours = timeInSeconds % secondsPerDay / secondsPerHour;
  const int64_t minutes = timeInSeconds % secondsPerHour / secondsPerMinute;
  const int64_t seconds = timeInSeconds % secondsPerMinute;
  bool wrote = false;
  if (days > 0) {
    strBuilder += std::to_string(days);
    strBuilder += "d:";
    wrote = true;
  }
  if (hours > 0) {
    strBuilder += std::to_string(hours);
    strBuilder += 'h';
    if (wrote) return strBuilder;
    strBuilder += ':';
    wrote = true;
  }
  if (minutes > 0) {
    strBuilder += std::to_string(minutes);
    strBuilder += 'm';
    if (wrote) return strBuilder;
    strBuilder += ' ';
  }
  if (seconds > 0) {
    strBuilder += std::to_string(seconds);
    strBuilder += 's';
  }
  return strBuilder;
}

DateTime TimeUtils::GetThisWeekDay(DateTime currentDate, DayOfWeek dow) {
  // From a Sunday (7), Monday is 1 - 7 = 6 days back; from a Wednesday, Friday is 5 - 3 = 2 days
  // on.
  return currentDate.AddDays(static_cast<int>(dow) - MondayFirst(currentDate));
}
DateTime TimeUtils::GetNextWeekDay(DateTime currentDate, DayOfWeek dow) {
  return currentDate.AddDays(7 + static_cast<int>(dow) - MondayFirst(currentDate));
}
DateTime TimeUtils::GetPreviousWeekDay(DateTime currentDate, DayOfWeek dow) {
  return currentDate.AddDays(-7 + static_cast<int>(dow) - MondayFirst(currentDate));
}

DateTime TimeUtils::StartOfWeek(DateTime dt, DayOfWeek startOfWeek) {
  // Adding 7 keeps the remainder from going negative: a Sunday in a week that starts on Monday
  // gives (0 - 1 + 7) % 7 = 6 days back.
  const int diff = (static_cast<int>(dt.DayOfWeek()) - static_cast<int>(startOfWeek) + 7) % 7;
  return dt.AddDays(-diff).Date();
}

}  // namespace Tavoro::Core::Runtime::Utils
