#pragma once
#include <cstdint>
#include <string>

#include "core/utils/datetime.h"

namespace Tavoro::Core::Runtime::Utils {

// Moments as whole seconds since 1 January 2015 00:00 local time, an offset
// to a server's clock, weekdays and short duration texts. "Now" is the
// local date-time of Clock::Now().
class TimeUtils {
 public:
  static inline const DateTime Jan1st2015{2015, 1, 1};
  static inline const std::string dateFormat = "dd/MMM/yyyy";
  static inline const std::string timeFormat = "HH:mm:ss";
  static constexpr int32_t secondsPerDay = 86400;
  static constexpr int32_t secondsPerMinute = 60;
  static constexpr int32_t secondsPerHour = 3600;
  static constexpr int32_t secondPerWeek = 604800;
  // Server time minus local time, in seconds.
  static inline int32_t deltaSecondsWithServer = 0;

  static void Setup(int32_t currentTimeServer);
  static uint64_t ConvertToTimeInSecond(DateTime time);
  static int64_t ConvertToTimeInSecondLong(DateTime time);
  static DateTime ConvertToDateTime(int32_t timeSecond);
  static DateTime ConvertToDateTimeLong(int64_t timeSecond);
  static int32_t GetCurrentTimeInSecond();
  static int64_t GetCurrentTimeInMilisecond();
  static DateTime GetCurrentDateTime();
  static uint64_t GetTodayMidnightTimeInSecond();
  static uint64_t GetMidnightTimeOfDate(DateTime date);
  static std::string GetDateTimeFormat();
  static DateTime NextDayOfWeek(DateTime from, DayOfWeek dayOfWeek);
  static std::string GetDayOfWeekName(int32_t day);
  // At most two units: "45s", "2m 5s", "1h:2m", "1d:2h"; "0s" for zero or less.
  // Uses one shared buffer: one thread at a time.
  static const std::string& FormatTime(int64_t timeInSeconds);
  static DateTime GetThisWeekDay(DateTime currentDate, DayOfWeek dow);
  static DateTime GetNextWeekDay(DateTime currentDate, DayOfWeek dow);
  static DateTime GetPreviousWeekDay(DateTime currentDate, DayOfWeek dow);
  static DateTime StartOfWeek(DateTime dt, DayOfWeek startOfWeek);

 private:
  static inline std::string strBuilder;
};

}  // namespace Tavoro::Core::Runtime::Utils
