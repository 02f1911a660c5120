/*
 * Checks when the ad gate lets a restricted request through, on a clock and a calendar the tests
 * control. A test puts a rule mask in force by constructing ADCensor, whose state is static, moves
 * the clock with At, asks CanShowCustom or CanShowVideo, and reads the reason back from the
 * captured log. ResetAds clears that shared state, so configuration and debug switches are set
 * after it. The later tests cover what the decisions rest on: the built-in holiday calendars, the
 * files that add or replace years, and the conversion between stamps and Beijing dates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/ads/holidaycalendar.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using adstest::At;
using adstest::Beijing;

struct GateTest : adstest::AdsTest {};

// The configuration the ad front-end puts in force: work-day rule only, device clock.
void FrontEndConfiguration() { ADCensor(1734606000, false, ADCensor::WorkDay); }

// The same instants are asked under four device time zones and must give the same answers. Monday
// 2025-03-10 10:00 in Beijing is 02:00 UTC and still Sunday 22:00 under EST5EDT, so a gate reading
// local time would take it for a weekend and allow the ad.
TEST_F(GateTest, FrontEndConfigurationFollowsBeijingWorkingHoursInEveryZone) {
  // Times are Beijing wall-clock time. The rows sit on the edges of the rule: a work day is
  // blocked from 7:00:00 through 19:59:59 and open from 20:00:00. The calendar outranks the
  // weekday both ways: Saturday 2024-10-12 is blocked in the morning, while Tuesday 2024-10-01 is
  // open.
  struct Case {
    int y, mo, d, h, mi, s;
    bool allowed;
    const char* what;
  } cases[] = {
      {2025, 3, 10, 10, 0, 0, false, "Monday morning"},
      {2025, 3, 10, 20, 0, 0, true, "Monday 20:00"},
      {2025, 3, 10, 19, 59, 59, false, "Monday just before 20:00"},
      {2025, 3, 10, 6, 59, 0, true, "Monday before 7:00"},
      {2025, 3, 10, 7, 0, 0, false, "Monday 7:00"},
      {2024, 11, 4, 10, 0, 0, false, "a Monday before the block time"},
      {2024, 10, 1, 10, 0, 0, true, "national day holiday"},
      {2024, 10, 12, 10, 0, 0, false, "Saturday make-up work day, morning"},
      {2024, 10, 12, 21, 0, 0, true, "Saturday make-up work day, evening"},
      {2024, 10, 13, 10, 0, 0, true, "plain Sunday"},
      {2025, 1, 26, 10, 0, 0, false, "Sunday make-up work day"},
      {2025, 1, 28, 10, 0, 0, true, "new year's eve holiday"},
      {2025, 10, 6, 10, 0, 0, true, "mid-autumn inside national day"},
      {2025, 10, 11, 10, 0, 0, false, "Saturday make-up work day 2025"},
      {2025, 10, 9, 10, 0, 0, false, "Thursday after the holidays"},
      {2026, 2, 14, 10, 0, 0, false, "Saturday make-up work day before spring festival 2026"},
      {2026, 2, 23, 10, 0, 0, true, "Monday, last day of spring festival 2026"},
      {2026, 5, 5, 10, 0, 0, true, "Tuesday inside labour day 2026"},
      {2026, 9, 20, 10, 0, 0, false, "Sunday make-up work day before national day 2026"},
      {2026, 10, 7, 10, 0, 0, true, "Wednesday, last day of national day 2026"},
  };
  // POSIX zone strings count the offset westwards, so CST-8 lies eight hours ahead of UTC and
  // EST5EDT five behind.
  for (const char* zone : {"CST-8", "EST5EDT", "UTC0", "NZST-12NZDT"}) {
    adstest::ScopedTZ tz(zone);
    ResetAds();
    FrontEndConfiguration();
    for (const auto& c : cases) {
      At(Beijing(c.y, c.mo, c.d, c.h, c.mi, c.s));
      EXPECT_EQ(ADCensor::CanShowCustom(true), c.allowed) << zone << ": " << c.what;
      // Unrestricted requests pass whatever the hour.
      EXPECT_TRUE(ADCensor::CanShowCustom(false)) << zone << ": " << c.what;
    }
  }
}

// Runs single rules and then all four together, for both kinds of request. The combined rows fix
// the order in which rules are tried: time stamp, area, free time, work day.
TEST_F(GateTest, EachRuleAloneAndTheFirstBlockWins) {
  const int64_t block = Beijing(2024, 12, 19, 19);
  const int64_t monday10 = Beijing(2025, 3, 10, 10), monday21 = Beijing(2025, 3, 10, 21);
  // Both days are Saturdays, but 2025-02-08 is a make-up work day in the calendar. It passes the
  // free-time rule as a weekend and is stopped by the work-day rule, which is how the last rule in
  // the order gets reached.
  const int64_t saturday10 = Beijing(2025, 3, 15, 10), makeUpSaturday10 = Beijing(2025, 2, 8, 10);
  // The rules are bits of one mask, so any combination can be put in force with a bitwise or.
  const int all = ADCensor::TimeStemp | ADCensor::freeTime | ADCensor::Area | ADCensor::WorkDay;
  // The block stamp itself is still blocked and the next second is open, so the comparison
  // includes its bound.
  struct Case {
    int rules;
    int64_t now;
    bool restrictedArea;
    const char* block;  // nullptr: allowed
  } cases[] = {
      {ADCensor::TimeStemp, block, false, "Block by Timeline---Current:19:00:00"},
      {ADCensor::TimeStemp, block + 1, false, nullptr},
      {ADCensor::Area, monday10, true, "Block by Area:"},
      {ADCensor::Area, monday10, false, nullptr},
      {ADCensor::freeTime, monday10, false, "Block by Weekend---Current:Monday"},
      {ADCensor::freeTime, monday21, false, nullptr},
      {ADCensor::freeTime, saturday10, false, nullptr},
      {ADCensor::WorkDay, monday10, false, "Block by Workday---IsWorkday:True"},
      {ADCensor::WorkDay, Beijing(2024, 10, 1, 10), false, nullptr},
      {all, block, true, "Block by Timeline---Current:19:00:00"},
      {all, monday10, true, "Block by Area:"},
      {all, monday10, false, "Block by Weekend---Current:Monday"},
      {all, makeUpSaturday10, false, "Block by Workday---IsWorkday:True"},
      {all, saturday10, false, nullptr},
  };
  Debugger::debugMode = true;
  for (const auto& c : cases) {
    for (const char* kind : {"Custom", "Video"}) {
      ResetAds();
      Debugger::debugMode = true;
      ADCensor(block, false, c.rules);
      ADCensor::SetInRestrictArea(c.restrictedArea);
      At(c.now);
      // Emptied just before the decision, so the count below covers this one request.
      h.log.Clear();
      bool allowed = std::string(kind) == "Custom" ? ADCensor::CanShowCustom(true) : ADCensor::CanShowVideo(true);
      std::string label = std::string(kind) + " rules " + std::to_string(c.rules) + " at " + ADCensor::GetDateTime(c.now).ToString();
      EXPECT_EQ(allowed, c.block == nullptr) << label;
      // One line is expected even where several rules would block. The row with all rules at the
      // block stamp in a restricted area fails both the time and the area rule, yet logs the
      // timeline line alone.
      EXPECT_EQ(h.log.Count(" Block by "), c.block ? 1 : 0) << label;
      if (c.block) {
        EXPECT_TRUE(h.log.Contains(std::string(kind) + " " + c.block)) << label;
      }
    }
  }
}

// Two switches are told apart here although they log the same sentences. Debugger::SetDebugMode
// makes block reasons visible and leaves decisions alone; ADCensor::SetDebugMode lifts the rules
// until it is switched off again.
TEST_F(GateTest, BlockLinesAppearOnlyInDebugModeAndGateDebugModeLiftsEveryRule) {
  FrontEndConfiguration();
  At(Beijing(2025, 3, 10, 10));

  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  EXPECT_EQ(h.log.Count("Block by"), 0);

  Debugger::SetDebugMode(true);
  EXPECT_TRUE(h.log.Contains("DebugMode on,all ad will be shown"));
  EXPECT_FALSE(ADCensor::CanShowCustom(true));  // logging only
  EXPECT_TRUE(h.log.Contains("Custom Block by Workday---IsWorkday:True"));
  Debugger::SetDebugMode(false);
  EXPECT_TRUE(h.log.Contains("DebugMode off,hiding content"));

  // Both switches write identical texts, so without this the checks below would match lines left
  // by the first one.
  h.log.Clear();
  ADCensor::SetDebugMode(true);
  EXPECT_TRUE(h.log.Contains("DebugMode on,all ad will be shown"));  // written whatever the log switch says
  EXPECT_TRUE(ADCensor::CanShowCustom(true));
  ADCensor::SetDebugMode(false);
  EXPECT_TRUE(h.log.Contains("DebugMode off,hiding content"));
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
}

// No configuration is made here, so the class defaults apply: they want network time, and no
// endpoint is set. The clock stays at stamp 0, which is 1970-01-01 08:00 in Beijing and lies
// before the default block time.
TEST_F(GateTest, ClassDefaultsWithoutNetworkBlockByTimeAndKeepAsking) {
  Debugger::debugMode = true;
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  EXPECT_TRUE(h.log.Contains("Custom Block by Timeline---Current:08:00:00"));  // stamp 0
  EXPECT_TRUE(h.log.Contains("Error: the network-time endpoint is not set (setting \"ads.timeEndpoint\")"));
  // The failed request must clear this flag, or later decisions would take it as still running and
  // stop asking.
  EXPECT_FALSE(ADCensor::timeRequesting);
  EXPECT_EQ(ADCensor::bjNow(), 0);
  // With no time, the rule inputs stay restrictive.
  EXPECT_TRUE(ADCensor::InRestrictTime());
  // Stamp 0 falls on a Thursday at 08:00 Beijing time, which is neither free time nor a weekend.
  EXPECT_FALSE(ADCensor::InFreeTime());
  EXPECT_FALSE(ADCensor::IsWeekend());
  EXPECT_TRUE(ADCensor::IsWorkDay());

  h.log.Clear();
  EXPECT_TRUE(ADCensor::CanShowCustom(false));  // unrestricted: allowed, still asks
  EXPECT_EQ(h.log.Count("Error: the network-time endpoint is not set"), 1);
  // The holiday calendar comes from built-in data, so it is available even though no time could be
  // fetched.
  EXPECT_TRUE(ADCensor::gotSpecialDayInfo);
}

// ---- calendar -------------------------------------------------------------------------

// The calendar as published: H holidays, W make-up work days ("a..b" ranges).
const char* const kCalendar2024 =
    "01-01H 02-04W 02-10..02-17H 02-18W 04-04..04-06H 04-07W 04-28W 05-01..05-05H 05-11W "
    "06-08..06-10H 09-14W 09-15..09-17H 09-29W 10-01..10-07H 10-12W";
const char* const kCalendar2025 =
    "01-01H 01-26W 01-28H 01-29..02-04H 02-08W 04-04..04-06H 04-27W 05-01..05-05H "
    "05-31..06-02H 09-28W 10-01..10-08H 10-11W";

// Turns the short notation into a map from date to "is a holiday". Items are split at blanks, the
// last letter is the kind, and months and days sit at fixed two-digit positions, so the strings
// must stay zero-padded.
std::map<std::string, bool> Expand(int year, const std::string& days) {
  std::map<std::string, bool> out;
  std::istringstream in(days);
  std::string item;
  while (in >> item) {
    bool holiday = item.back() == 'H';
    std::string range = item.substr(0, item.size() - 1);
    auto dots = range.find("..");
    ADCensor::DateTime from{year, std::stoi(range.substr(0, 2)), std::stoi(range.substr(3, 2))};
    ADCensor::DateTime to = from;
    // For "01-29..02-04" the dots start at index 5, which puts the second month at 7 and its day
    // at 10.
    if (dots != std::string::npos) to = {year, std::stoi(range.substr(dots + 2, 2)), std::stoi(range.substr(dots + 5, 2))};
    // Counting in days since the epoch carries a range over a month end: "01-29..02-04" yields
    // seven dates, three in January and four in February. Both ends are included.
    for (int64_t d = from.DaysSinceEpoch(); d <= to.DaysSinceEpoch(); ++d) {
      auto day = ADCensor::DateTime::FromDays(d);
      char buf[16];
      // The padding has to match the calendar's own date strings, since the two maps are compared
      // by key.
      std::snprintf(buf, sizeof buf, "%d-%02d-%02d", day.year, day.month, day.day);
      out[buf] = holiday;
    }
  }
  return out;
}

// Compares the parsed calendar with the expanded notation as whole maps, so a missing day, an
// extra day or a wrong holiday flag fails.
TEST_F(GateTest, BuiltInCalendarsHoldExactlyThePublishedDays) {
  struct Year {
    int year;
    const char* days;
    size_t count;
  } years[] = {{2024, kCalendar2024, 38}, {2025, kCalendar2025, 33}};
  for (const auto& y : years) {
    auto list = ADCensor::ParseCalendar(BuiltInHolidayCalendars().at(y.year));
    ASSERT_TRUE(list) << y.year;
    // The list size is checked as well because a date listed twice would collapse into one entry
    // of the map and go unnoticed there.
    ASSERT_EQ(list->specialDays.size(), y.count) << y.year;
    std::map<std::string, bool> got;
    for (const auto& d : list->specialDays) {
      got[d.date] = d.holiday;
      EXPECT_FALSE(d.name.empty()) << d.date;
    }
    EXPECT_EQ(got, Expand(y.year, y.days)) << y.year;
  }
  auto y2025 = ADCensor::ParseCalendar(BuiltInHolidayCalendars().at(2025));
  // The second date lies inside the 10-01 to 10-08 holiday but carries its own name, so names
  // belong to days and not to ranges.
  ADCensor::DateTime eve{2025, 1, 28}, midAutumn{2025, 10, 6}, makeUp{2025, 2, 8};
  EXPECT_EQ(y2025->FindInfo(eve)->name, "除夕");
  EXPECT_EQ(y2025->FindInfo(midAutumn)->name, "中秋节");
  EXPECT_TRUE(y2025->FindInfo(makeUp)->after);
  EXPECT_EQ(y2025->FindInfo(makeUp)->name, "春节后补班");
}

// The JSON files and the built-in texts must agree byte for byte apart from trailing line ends, so
// a change to one has to be made in the other.
TEST_F(GateTest, ShippedCalendarFilesMatchTheBuiltInOnes) {
  for (int year : {2024, 2025, 2026}) {
    // A file that cannot be opened leaves the text empty, which then fails the comparison.
    std::ifstream in(std::string(RICOCHET_SOURCE_DATA) + "/holidays/" + std::to_string(year) + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    EXPECT_EQ(text, BuiltInHolidayCalendars().at(year)) << year;
  }
}

// Loading logs the number of days per year and then whether today is a work day. The clock stands
// on Saturday 2024-10-12, listed as a make-up day, so the answer is True.
TEST_F(GateTest, CalendarParseLogsPerYearAndTheDay) {
  Debugger::debugMode = true;
  FrontEndConfiguration();
  At(Beijing(2024, 10, 12, 10));
  ADCensor::RequestSpecialDay();
  EXPECT_TRUE(h.log.Contains("2024假日:38"));
  EXPECT_TRUE(h.log.Contains("2025假日:33"));
  EXPECT_TRUE(h.log.Contains("2026假日:39"));
  EXPECT_TRUE(h.log.Contains("工作日获取成功,今天是工作日:True"));
  // Parsed once only.
  h.log.Clear();
  ADCensor::RequestSpecialDay();
  EXPECT_EQ(h.log.Count("假日:"), 0);
}

// Without a calendar the weekday decides: Monday 10:00 is blocked and Saturday 10:00 is open.
// Three decisions need the missing year, but the hint may appear once.
TEST_F(GateTest, YearWithoutCalendarFallsBackToHourAndWeekdayAndSaysSoOnce) {
  FrontEndConfiguration();
  At(Beijing(2027, 3, 1, 10));  // a Monday
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  At(Beijing(2027, 3, 6, 10));  // a Saturday
  EXPECT_TRUE(ADCensor::CanShowCustom(true));
  EXPECT_EQ(h.log.Count("No holiday calendar for 2027"), 1);
  EXPECT_TRUE(h.log.Contains("add data/holidays/2027.json")) << "the line says how to add the year";
}

// Files are written and the data root is set before the first request, because calendars are
// parsed once and later changes would not be seen.
TEST_F(GateTest, CalendarFilesInTheDataFolderAddAndReplaceYears) {
  std::string root = configDir + "/data";
  std::filesystem::create_directories(root + "/holidays");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(root + "/holidays/" + name, std::ios::binary) << text;
  };
  write("2026.json", R"({"code":0,"holiday":{"03-02":{"holiday":true,"name":"测试假日","wage":3,"date":"2026-03-02"}}})");
  // Well-formed JSON, but its entry has no date, so the year ends up without a usable day and is
  // not added.
  write("2027.json", "{\n  \"code\": 0,\n  \"holiday\": {\n    \"01-01\": {\n      \"holiday\": true\n    }\n  }\n}\n");
  // An unreadable file must not displace the built-in year: 2024 still has its 38 days below.
  write("2024.json", "garbage");
  write("notes.json", R"({"holiday":true})");
  eng::Resources::SetDataRoot(root);

  FrontEndConfiguration();
  ADCensor::RequestSpecialDay();
  ASSERT_TRUE(ADCensor::specialDayLists);
  EXPECT_TRUE(ADCensor::specialDayLists->contains(2026));
  EXPECT_FALSE(ADCensor::specialDayLists->contains(2027));
  EXPECT_TRUE(h.log.Contains("holidays/2027.json holds no readable day"));
  EXPECT_TRUE(h.log.Contains("holidays/2024.json holds no readable day"));
  EXPECT_EQ(ADCensor::specialDayLists->at(2024).specialDays.size(), 38u);  // the built-in year stays

  At(Beijing(2026, 3, 2, 10));
  EXPECT_TRUE(ADCensor::CanShowCustom(true));
  // The day before is a Monday opened by the file's holiday entry; this Tuesday is not in the file
  // and is blocked as an ordinary work day.
  At(Beijing(2026, 3, 3, 10));
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
}

// A field that is absent or of the wrong type falls back to its default and the day is kept: the
// text "x" for wage reads as 0. A text without days or with broken JSON gives no list at all.
TEST_F(GateTest, CalendarReaderKeepsDefaultsForAbsentOrMistypedFields) {
  auto list = ADCensor::ParseCalendar(
      R"({"code":0,"holiday":{"01-02":{"holiday":false,"name":"补班","wage":"x","after":true,"target":"某节","date":"2030-01-02"},)"
      R"("01-03":{"holiday":true,"date":"2030-01-03","rest":2}}})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->specialDays.size(), 2u);
  EXPECT_EQ(list->specialDays[0].wage, 0);
  EXPECT_TRUE(list->specialDays[0].after);
  EXPECT_EQ(list->specialDays[0].rest, 0);
  EXPECT_EQ(list->specialDays[1].name, "");
  EXPECT_EQ(list->specialDays[1].rest, 2);
  EXPECT_FALSE(ADCensor::ParseCalendar("{}"));
  EXPECT_FALSE(ADCensor::ParseCalendar(R"({"holiday":{"01-01":{"holiday":tru}})"));
  // Nesting 100000 levels deep must come back as a refusal; a parser recursing without a limit
  // could exhaust the stack here.
  EXPECT_FALSE(ADCensor::ParseCalendar(R"({"holiday":{"01-01":{"holiday":)" + std::string(100000, '[') +
                                       std::string(100000, ']') + "}}}"));
}

// ---- clock helpers ----------------------------------------------------------------------

TEST_F(GateTest, StampsAndBeijingDatesConvertBothWays) {
  // Dates are Beijing time, so midnight at the start of 1970 is eight hours before stamp 0:
  // -28800. Half seconds round to the even neighbour: 0.5 gives 0, 1.5 gives 2, and 0.501 gives 1.
  struct Case {
    ADCensor::DateTime t;
    int32_t stamp;
  } cases[] = {
      {{1970, 1, 1, 8, 0, 0}, 0},
      {{2024, 12, 19, 19, 0, 0}, 1734606000},
      {{2024, 9, 23, 19, 0, 0}, 1727089200},
      {{1970, 1, 1, 8, 0, 0, 500}, 0},    // half a second: to even
      {{1970, 1, 1, 8, 0, 1, 500}, 2},
      {{1970, 1, 1, 8, 0, 0, 501}, 1},
      {{1970, 1, 1, 7, 59, 59, 500}, 0},
      {{1970, 1, 1, 0, 0, 0}, -28800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ADCensor::GetTimeStamp(c.t), c.stamp) << c.t.ToString() << "." << c.t.millisecond;
    // Stamps hold whole seconds, so a date with milliseconds cannot be restored from one.
    if (c.t.millisecond == 0) {
      EXPECT_EQ(ADCensor::GetDateTime(int64_t{c.stamp}).ToString(), c.t.ToString());
    }
  }
  EXPECT_STREQ(ADCensor::GetDateTime(int64_t{1734606000}).DayOfWeekName(), "Thursday");
  EXPECT_EQ(ADCensor::GetDateTime(int64_t{1734606000}).TimeOfDay(), "19:00:00");

  // The string overload counts seconds from the start of year 1 with no zone shift, unlike the
  // integer one: "86401" is one day and one second later.
  EXPECT_EQ(ADCensor::GetDateTime(std::string("0"))->ToString(), "0001-01-01 00:00:00");
  EXPECT_EQ(ADCensor::GetDateTime(std::string("86401"))->ToString(), "0001-01-02 00:00:01");
  for (const char* bad : {"", "12a", "-1", "99999999999999"}) EXPECT_FALSE(ADCensor::GetDateTime(std::string(bad))) << bad;

  ADCensor::SpecialDayList list;
  list.specialDays.push_back({true, "a", 0, false, "2024-01-05", 0});
  list.specialDays.push_back({true, "b", 0, false, "2024-1-6", 0});
  EXPECT_NE(list.FindInfo(ADCensor::DateTime{2024, 1, 5}), nullptr);
  EXPECT_EQ(list.FindInfo(ADCensor::DateTime{2024, 1, 6}), nullptr);  // dates are zero-padded
  // A stamp can be looked up too, and its time of day plays no part in the match.
  EXPECT_NE(list.FindInfo(Beijing(2024, 1, 5, 23, 59)), nullptr);
}

}  // namespace
