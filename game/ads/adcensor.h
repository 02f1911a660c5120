#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

// The ad gate: decides whether a restricted advertisement may be shown now,
// from a block date, the player's region, the hour and weekday, and a
// public-holiday calendar. All rules are class-wide; one scene object runs
// the network look-ups (region, network time) as routines.
//
// Every date the rules read is Beijing wall-clock time (UTC+8), whatever
// zone the device is set to: the rules are about Beijing office hours.
class ADCensor : public eng::Behaviour {
  ENG_COMPONENT(ADCensor)

 public:
  // Restriction rules, one bit each.
  enum BlackADType : int32_t {
    TimeStemp = 1,  // blocked until BlockTime
    freeTime = 2,   // blocked outside evenings, nights and weekends
    Area = 4,       // blocked in the listed cities
    WorkDay = 8,    // blocked on work days (calendar)
  };

  // A wall-clock date and time (no zone attached).
  struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    int DayOfWeek() const;  // 0 Sunday ... 6 Saturday
    const char* DayOfWeekName() const;  // "Monday"
    std::string TimeOfDay() const;  // "hh:mm:ss"
    std::string ToString() const;   // "yyyy-mm-dd hh:mm:ss"
    // Whole days since 1970-01-01 (negative before it).
    int64_t DaysSinceEpoch() const;
    DateTime AddSeconds(int64_t s) const;
    static DateTime FromDays(int64_t days, int64_t secondOfDay = 0);
  };

  // One day of the holiday calendar, as the holiday service writes it.
  struct SpecialDay {
    bool holiday = false;
    std::string name;
    int32_t wage = 0;
    bool after = false;
    std::string date;  // "2024-10-01"
    int32_t rest = 0;
  };
  struct SpecialDayList {
    std::vector<SpecialDay> specialDays;
    // The entry of that day, or null.
    const SpecialDay* FindInfo(int64_t stamp) const;
    const SpecialDay* FindInfo(const DateTime& d) const;
  };

  // Network answers.
  struct AddressData {
    std::string country, province, city, ip;
    int32_t server_time = 0;
  };
  struct AddressResponseBody {
    int32_t code = 0;
    std::optional<AddressData> data;
  };
  struct TimeBeijingResponseBody {
    int32_t code = 0;
    int64_t msg = 0;
  };

  // Class-wide state, with the class's own defaults.
  static inline int32_t adRestrict = TimeStemp | WorkDay;
  static inline int64_t BlockTime = 1727089200;  // 2024-09-23 19:00:00 Beijing
  static inline bool useRealTime = true;
  static inline bool inRestrictArea = true;
  static inline int64_t _bjNow = 0;
  static inline std::optional<std::map<int, SpecialDayList>> specialDayLists;
  static inline bool gotAreaInfo = false;
  static inline bool gotRealTime = false;
  static inline bool gotSpecialDayInfo = false;
  static inline bool unrestrictAD = false;
  static inline bool debugMode = false;
  static inline eng::Ref<ADCensor> instance;
  static inline bool timeRequesting = false;
  static inline bool regionRequesting = false;  // one region look-up at a time, like the time look-up
  // Year -> calendar text; the built-in years, plus files found in the data
  // folder's "holidays" directory when the calendar is read.
  static std::map<int, std::string>& holidayWebDictionary();

  // The restricted cities (compared with the region answer's city and province).
  static const std::vector<std::string>& restrictedAreas();

  // The device clock as Unix seconds; tests replace it.
  static inline std::function<int64_t()> deviceClock;

  ADCensor() = default;
  // Overwrites BlockTime, useRealTime and adRestrict.
  ADCensor(int64_t blockTime, bool useRealTime, int32_t blockType);

  // The decisions.
  static bool CanShowCustom(bool blackAD);
  static bool CanShowVideo(bool blackAD);

  // Properties.
  static int64_t bjNow();
  static bool InRestrictTime();
  static bool InFreeTime();
  static bool IsWeekend();
  static bool IsWorkDay();
  static bool InRestrictArea() { return inRestrictArea; }
  static void SetInRestrictArea(bool on);
  static bool DebugMode() { return debugMode; }
  static void SetDebugMode(bool on);
  static ADCensor* Instance();

  // Clock helpers. A stamp is Unix seconds; 0 means "no time yet".
  static int32_t GetTimeStamp(const DateTime& beijing);
  static DateTime GetDateTime(int64_t stamp);
  // The stamp text read as 100-nanosecond ticks from 0001-01-01 (a helper
  // kept for tools); text that is not a whole number gives none.
  static std::optional<DateTime> GetDateTime(const std::string& stampText);
  static bool IsFreeTime(int64_t stamp);
  static bool IsFreeTime(const DateTime& d);
  static bool IsWeekendIn(int64_t stamp);
  static bool IsWeekendIn(const DateTime& d);
  static void ELog(const std::string& text, const eng::Object* context = nullptr);

  // The look-ups.
  static void VerifyInfo();
  static void RequestAdress();
  static void RequestRealTime();
  static void RequestSpecialDay();
  // What the look-ups do with the body of an answer that arrived (a text
  // that is not the expected JSON is logged and changes nothing).
  static void TakeTimeAnswer(const std::string& text);
  static void TakeRegionAnswer(const std::string& text);
  // One second more on the network stamp; called by name every second.
  void AddTime();

  // Reads one calendar text (see data/holidays); none when it holds no day.
  static std::optional<SpecialDayList> ParseCalendar(const std::string& text);

  // Back to the class defaults and no answers (tests, a fresh run).
  static void ResetState();

 private:
  static bool Decide(bool blackAD, const char* kind);
  eng::Routine TimeLookup();
  eng::Routine RegionLookup();
};
