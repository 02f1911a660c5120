/*
 * Checks duration formatting, conversion between dates and seconds counted from 1 January 2015,
 * the server time offset, weekday arithmetic, the calendar and the clock behind it. Tests that
 * need a known present put a manual clock in place for as long as that object lives. The offset is
 * static state, so the test that sets it also sets it back to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/utils/datetime.h"
#include "core/utils/timeutils.h"

namespace {

using namespace Tavoro::Core::Runtime::Utils;

TEST(TimeUtilsTest, FormatTimeShowsAtMostTwoUnits) {
  // A unit that is zero is skipped: 3605 is 1 h 0 m 5 s and gives 1h:5s. 90061 is 1 d 1 h 1 m 1 s
  // and stops after two units. The separator belongs to the larger unit, so it remains when
  // nothing follows, as in 1h: for 3600.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0s"},       {-5, "0s"},        {45, "45s"},        {60, "1m "},       {125, "2m 5s"},
      {3600, "1h:"},   {3605, "1h:5s"},   {3725, "1h:2m"},    {86400, "1d:"},    {86405, "1d:5s"},
      {86460, "1d:1m"}, {93784, "1d:2h"}, {90061, "1d:1h"},   {3 * 86400 + 59, "3d:59s"},
  };
  for (auto [secs, text] : cases) EXPECT_EQ(TimeUtils::FormatTime(secs), text) << secs;
}

TEST(TimeUtilsTest, SecondsCountFromFirstJanuary2015LocalClock) {
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(DateTime(2015, 1, 2)), 86400u);
  // The Long form is signed, so a date before the starting point gives a negative number.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(DateTime(2014, 12, 31, 23, 59, 59)), -1);
  // Fractions are cut towards zero.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(DateTime(2015, 1, 1, 0, 0, 1, 999)), 1);
  // -1.5 s becomes -1; rounding down would give -2.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(DateTime(2015, 1, 1).AddMilliseconds(-1500)), -1);
  // 2015 has 365 days, so 366 days after its first day is the second day of 2016.
  EXPECT_EQ(TimeUtils::ConvertToDateTime(86400 * 366), DateTime(2016, 1, 2));
  // Ten billion seconds do not fit in 32 bits, so this needs the Long form.
  EXPECT_EQ(TimeUtils::ConvertToDateTimeLong(10'000'000'000LL), DateTime(2015, 1, 1).AddSeconds(10'000'000'000.0));
}

TEST(TimeUtilsTest, ServerOffsetMovesEveryNow) {
  ManualClock clock(DateTime(2024, 2, 29, 23, 59, 30, 250));
  // Read from the frozen clock, so the offset comes out as exactly 100 with no time lost between
  // the calls.
  const int32_t local = static_cast<int32_t>(TimeUtils::ConvertToTimeInSecond(clock.now()));
  TimeUtils::Setup(local + 100);
  EXPECT_EQ(TimeUtils::deltaSecondsWithServer, 100);
  EXPECT_EQ(TimeUtils::GetCurrentTimeInSecond(), local + 100);
  EXPECT_EQ(TimeUtils::GetCurrentTimeInMilisecond(), (local + 100) * 1000LL + 250);
  // 23:59:30.250 plus 100 s is 00:01:10.250 of the next day, and in a leap year 29 February is
  // followed by 1 March. The milliseconds come from the local clock, as the server value has whole
  // seconds.
  EXPECT_EQ(TimeUtils::GetCurrentDateTime(), DateTime(2024, 3, 1, 0, 1, 10, 250));
  // 100 s past midnight of 1 March by the server's clock.
  EXPECT_EQ(TimeUtils::GetTodayMidnightTimeInSecond(), TimeUtils::ConvertToTimeInSecond(DateTime(2024, 3, 1)));
  TimeUtils::Setup(local);
  EXPECT_EQ(TimeUtils::deltaSecondsWithServer, 0);
}

TEST(TimeUtilsTest, WeekdayHelpers) {
  const DateTime monday(2024, 5, 6, 9, 15);  // a Monday
  const DateTime wednesday(2024, 5, 8, 15, 30);
  const DateTime sunday(2024, 5, 12, 8, 0);
  ASSERT_EQ(monday.DayOfWeek(), DayOfWeek::Monday);
  struct Case {
    const char* name;
    DateTime got, want;
  };
  // NextDayOfWeek looks strictly ahead, so Monday from a Monday is seven days on. The other
  // helpers use a week that starts on Monday: Sunday 12 May still belongs to the week of 6 May.
  // Next and previous shift this week's day by seven, so Tuesday 7 May becomes 30 April, not the
  // nearest Tuesday behind Wednesday. StartOfWeek drops the time of day; the rest keep it.
  const Case cases[] = {
      {"next Monday from Monday", TimeUtils::NextDayOfWeek(monday, DayOfWeek::Monday), DateTime(2024, 5, 13, 9, 15)},
      {"next Wednesday from Monday", TimeUtils::NextDayOfWeek(monday, DayOfWeek::Wednesday), DateTime(2024, 5, 8, 9, 15)},
      {"next Sunday from Wednesday", TimeUtils::NextDayOfWeek(wednesday, DayOfWeek::Sunday), DateTime(2024, 5, 12, 15, 30)},
      {"start of week", TimeUtils::StartOfWeek(wednesday, DayOfWeek::Monday), DateTime(2024, 5, 6)},
      {"start of week on Sunday", TimeUtils::StartOfWeek(sunday, DayOfWeek::Monday), DateTime(2024, 5, 6)},
      {"this Friday", TimeUtils::GetThisWeekDay(wednesday, DayOfWeek::Friday), DateTime(2024, 5, 10, 15, 30)},
      {"this Friday from Sunday", TimeUtils::GetThisWeekDay(sunday, DayOfWeek::Friday), DateTime(2024, 5, 10, 8, 0)},
      {"next Monday", TimeUtils::GetNextWeekDay(wednesday, DayOfWeek::Monday), DateTime(2024, 5, 13, 15, 30)},
      {"previous Tuesday", TimeUtils::GetPreviousWeekDay(wednesday, DayOfWeek::Tuesday), DateTime(2024, 4, 30, 15, 30)},
      // Sunday counts as 0: it is the Sunday before this week's Monday.
      {"this Sunday", TimeUtils::GetThisWeekDay(wednesday, DayOfWeek::Sunday), DateTime(2024, 5, 5, 15, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // The index runs from 0 for Sunday to 6 for Saturday, unlike the Monday-based week above.
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(0), "Sunday");
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(6), "Saturday");
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(7), "");
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(-1), "");
  EXPECT_EQ(TimeUtils::GetDateTimeFormat(), "dd/MMM/yyyy HH:mm:ss");
  EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(wednesday), TimeUtils::ConvertToTimeInSecond(DateTime(2024, 5, 8)));
}

TEST(DateTimeTest, CalendarRoundTripsAcrossLeapYearsAndCenturies) {
  // 2000 is a leap year because 400 divides it; 1900 and 2100 are not. The AddDays checks below
  // cross the end of February on both sides of that rule.
  for (auto [y, m, d] : {std::tuple{2000, 2, 29}, {1900, 3, 1}, {2015, 1, 1}, {2100, 12, 31}, {1, 1, 1}}) {
    DateTime t(y, m, d, 13, 14, 15);
    EXPECT_EQ(t.Year(), y);
    EXPECT_EQ(t.Month(), m);
    EXPECT_EQ(t.Day(), d);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Second(), 15);
  }
  EXPECT_EQ(DateTime(2015, 1, 1).DayOfWeek(), DayOfWeek::Thursday);
  EXPECT_EQ(DateTime(2000, 2, 28).AddDays(1), DateTime(2000, 2, 29));
  EXPECT_EQ(DateTime(1900, 2, 28).AddDays(1), DateTime(1900, 3, 1));
}

TEST(ClockTest, BuiltInClockFollowsTheSystemLocalTimeAndNeverGoesBack) {
  Clock::ResetSource();
  Clock::Resync();
  const DateTime system = Clock::SystemLocalNow();
  const DateTime a = Clock::Now();
  const DateTime b = Clock::Now();
  EXPECT_LE(a, b);
  // The difference of two dates is in ticks; five seconds leave room for a slow run.
  EXPECT_LT(std::llabs(a - system), 5 * DateTime::TicksPerSecond);
  {
    ManualClock manual(DateTime(2030, 1, 1));
    EXPECT_EQ(Clock::Now(), DateTime(2030, 1, 1));
  }
  // The manual reading of 2030 must not stick: a clock that refuses to step back could otherwise
  // stay there after the scope ends.
  EXPECT_LT(std::llabs(Clock::Now() - system), 5 * DateTime::TicksPerSecond);
}

}  // namespace
