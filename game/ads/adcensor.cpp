/*
 * Decides whether a restricted ad may be shown by testing rule bits against a Beijing clock, a
 * region flag and a holiday calendar. A decision first starts the look-ups its active rules still
 * need, then judges at once with the state it has; network answers arrive later and affect only
 * later decisions. The rule state is static and shared by all callers, while the coroutines and
 * the one-second tick run on one scene object. A failed network look-up leaves its "got" flag
 * unset, so a later decision asks again.
 */
#include "game/ads/adcensor.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/jsontext.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/civildate.h"
#include "engine/web/webrequest.h"
#include "game/ads/adsettings.h"
#include "game/ads/debugger.h"
#include "game/ads/holidaycalendar.h"

using nlohmann::json;

namespace {

// Added when a stamp becomes a wall-clock time and subtracted on the way back, so stamp 0 reads as
// 1970-01-01 08:00:00.
constexpr int64_t kBeijingOffset = 8 * 3600;
constexpr int64_t kDay = 86400;
// The stamps of the years a DateTime shows, 0001-01-01 to 9999-12-31 (UTC).
constexpr int64_t kFirstStamp = -62135596800;
constexpr int64_t kLastStamp = 253402300799;

using eng::CivilFromDays;
using eng::DaysFromCivil;
using eng::FloorDiv;

// ---- the JSON mapper: absent or mistyped fields keep their defaults ----

void Read(const json& j, const char* key, bool& out) {
  if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const json& j, const char* key, std::string& out) {
  if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
template <typename I>
void ReadInt(const json& j, const char* key, I& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // is_number_integer is also true for unsigned numbers, so this test must come first. A value too
  // large for the field is dropped, not wrapped: 3000000000 leaves an int32_t at its default.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<I>::max())) out = static_cast<I>(v);
  } else if (it->is_number_integer()) {
    auto v = it->get<int64_t>();
    // A fractional number such as 1.5 matches neither branch and leaves the default.
    if (v >= std::numeric_limits<I>::min() && v <= std::numeric_limits<I>::max()) out = static_cast<I>(v);
  }
}

// Narrows a parse to objects so that callers can look up keys straight away; a valid array or bare
// number is refused like broken text.
std::optional<json> ParseObject(const std::string& text) {
  auto j = eng::ParseJson(text);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

std::optional<ADCensor::AddressResponseBody> ReadAddress(const std::string& text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  ADCensor::AddressResponseBody body;
  ReadInt(*j, "code", body.code);
  // A missing or non-object "data" still yields a body, with data empty, so TakeRegionAnswer can
  // tell that case from text that is no JSON object.
  if (auto it = j->find("data"); it != j->end() && it->is_object()) {
    ADCensor::AddressData d;
    Read(*it, "country", d.country);
    Read(*it, "province", d.province);
    Read(*it, "city", d.city);
    Read(*it, "ip", d.ip);
    ReadInt(*it, "server_time", d.server_time);
    body.data = d;
  }
  return body;
}

std::optional<ADCensor::TimeBeijingResponseBody> ReadTime(const std::string& text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  ADCensor::TimeBeijingResponseBody body;
  ReadInt(*j, "code", body.code);
  // msg starts at 0, so an answer without an integer msg takes the same branch in TakeTimeAnswer
  // as one that sends 0.
  ReadInt(*j, "msg", body.msg);
  return body;
}

// Years already reported as having no calendar (one line per year and run).
std::set<int>& YearsWithoutCalendar() {
  static std::set<int> years;
  return years;
}

// Calendar files in the data folder ("holidays/2026.json") add years, or
// replace a built-in year, without a rebuild. A file the reader cannot use
// is reported and the built-in text (if any) stays.
void MergeCalendarFiles(std::map<int, std::string>& dict) {
  if (eng::Resources::dataRoot().empty()) return;
  auto dir = eng::Resources::DataPath("holidays");
  if (!dir) return;
  // With an error_code, is_directory returns false on failure instead of throwing, so a missing
  // folder just means no extra calendars.
  std::error_code ec;
  if (!std::filesystem::is_directory(*dir, ec)) return;
  static const RE2 kYearFile(R"((\d{4})\.json)");
  for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
    std::string file = entry.path().filename().string();
    int year = 0;
    // FullMatch needs the whole name: 2026.json gives year 2026, while 2026.json.bak is passed
    // over.
    if (!RE2::FullMatch(file, kYearFile, &year) || !entry.is_regular_file(ec)) continue;
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    // On an error file_size returns the largest uintmax_t, so a file of unknown size is refused
    // here too. Testing before the read keeps an oversized file out of memory.
    if (entry.file_size(ec) > kMaxBytes) {
      eng::Debug::LogError("Holiday calendar holidays/" + file + " is larger than 1 MiB; ignored");
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    // Parsed only as a test, since the dictionary keeps text and RequestSpecialDay parses it
    // again. Without the test a bad file would replace a good built-in year.
    if (!ADCensor::ParseCalendar(text)) {
      eng::Debug::LogError("Holiday calendar holidays/" + file +
                           " holds no readable day (each day object must begin with {\"holiday\"); ignored");
      continue;
    }
    dict[year] = std::move(text);
  }
}

// Compares byte for byte, so the suffix matters: 北京市 matches, 北京 does not.
bool Listed(const std::string& place) {
  const auto& list = ADCensor::restrictedAreas();
  return std::find(list.begin(), list.end(), place) != list.end();
}

// Puts a look-up's in-flight flag back however it ends (even when its
// object is destroyed mid-request), so a later decision can ask again.
struct ClearWhenDone {
  // Refers to a static flag, which outlives the coroutine frame holding this guard.
  bool& flag;
  ~ClearWhenDone() { flag = false; }
};

}  // namespace

// ---- DateTime -----------------------------------------------------------------------

int ADCensor::DateTime::DayOfWeek() const {
  int64_t w = (DaysSinceEpoch() + 4) % 7;  // 1970-01-01 was a Thursday
  // In C++ the remainder of a negative number is not positive, hence the shift by 7. Day 0 gives
  // 4, Thursday; day -5 gives -1, which becomes 6, Saturday.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

const char* ADCensor::DateTime::DayOfWeekName() const {
  static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return kNames[DayOfWeek()];
}

std::string ADCensor::DateTime::TimeOfDay() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

std::string ADCensor::DateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

int64_t ADCensor::DateTime::DaysSinceEpoch() const { return DaysFromCivil(year, month, day); }

// Expects secondOfDay from 0 to 86399, as nothing carries over into the day. 45296 gives 12:34:56.
ADCensor::DateTime ADCensor::DateTime::FromDays(int64_t days, int64_t secondOfDay) {
  DateTime d;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secondOfDay / 3600);
  d.minute = static_cast<int>(secondOfDay / 60 % 60);
  d.second = static_cast<int>(secondOfDay % 60);
  return d;
}

ADCensor::DateTime ADCensor::DateTime::AddSeconds(int64_t s) const {
  // Works on one total of seconds so that carries across days, months and years come from the
  // calendar conversion. The division rounds down: one second before 1970-01-01 00:00:00 is total
  // -1, so day -1 and second 86399, which is 1969-12-31 23:59:59.
  int64_t total = DaysSinceEpoch() * kDay + hour * 3600 + minute * 60 + second + s;
  DateTime d = FromDays(FloorDiv(total, kDay), total - FloorDiv(total, kDay) * kDay);
  d.millisecond = millisecond;
  return d;
}

// ---- calendar -----------------------------------------------------------------------

const ADCensor::SpecialDay* ADCensor::SpecialDayList::FindInfo(int64_t stamp) const {
  return FindInfo(GetDateTime(stamp));
}

const ADCensor::SpecialDay* ADCensor::SpecialDayList::FindInfo(const DateTime& d) const {
  char buf[32];
  // The match is textual, so this must produce the calendar's own form with padded month and day.
  // An entry written 2024-10-1 would not be found.
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d", d.year, d.month, d.day);
  // If a date is listed twice the first entry wins. The result points into specialDays and is
  // valid only while that vector is unchanged.
  for (const auto& s : specialDays)
    if (s.date == buf) return &s;
  return nullptr;
}

std::optional<ADCensor::SpecialDayList> ADCensor::ParseCalendar(const std::string& text) {
  // Each day object with its trailing comma; the days are then read as one list.
  static const RE2 kDay(R"((\{"holiday"[^}]*\},?))");
  // Matching day objects one by one makes the wrapping around them irrelevant. A match ends at the
  // first closing brace, so a day object can hold neither a nested object nor that character in
  // its name.
  std::string joined = "{\"specialDays\":[";
  re2::StringPiece input(text);
  std::string match;
  int count = 0;
  while (RE2::FindAndConsume(&input, kDay, &match)) {
    joined += match;
    ++count;
  }
  // Without this, a text with no day would become a valid empty list and pass as a calendar.
  if (count == 0) return std::nullopt;
  // The last match may have kept its comma, which JSON does not allow before the closing bracket.
  // The other commas are the only separators, so a middle object without one right after its brace
  // makes the parse fail and the calendar is refused.
  if (joined.back() == ',') joined.pop_back();
  joined += "]}";
  auto j = ParseObject(joined);
  if (!j) return std::nullopt;
  SpecialDayList list;
  for (const auto& e : (*j)["specialDays"]) {
    if (!e.is_object()) continue;
    SpecialDay d;
    Read(e, "holiday", d.holiday);
    Read(e, "name", d.name);
    ReadInt(e, "wage", d.wage);
    Read(e, "after", d.after);
    Read(e, "date", d.date);
    ReadInt(e, "rest", d.rest);
    list.specialDays.push_back(std::move(d));
  }
  return list;
}

// Returned as mutable because MergeCalendarFiles writes into it and ResetState puts the built-in
// texts back.
std::map<int, std::string>& ADCensor::holidayWebDictionary() {
  static std::map<int, std::string> dict = BuiltInHolidayCalendars();
  return dict;
}

const std::vector<std::string>& ADCensor::restrictedAreas() {
  static const std::vector<std::string> kAreas{"广州市", "厦门市", "北京市", "深圳市", "长沙市", "南京市",
                                               "东莞市", "杭州市", "重庆市", "成都市", "武汉市", "上海市"};
  return kAreas;
}

// ---- clock --------------------------------------------------------------------------

ADCensor::ADCensor(int64_t blockTime, bool realTime, int32_t blockType) {
  // These are statics, so building an object changes the rules for every caller and the last one
  // built wins. ADManager's censor sets WorkDay as the only rule and selects the device clock.
  BlockTime = blockTime;
  useRealTime = realTime;
  adRestrict = blockType;
}

int32_t ADCensor::GetTimeStamp(const DateTime& t) {
  // Whole milliseconds since the wall-clock moment 1970-01-01 08:00:00,
  // rounded to seconds with halves to even.
  int64_t ms = (t.DaysSinceEpoch() * kDay + t.hour * 3600 + t.minute * 60 + t.second - kBeijingOffset) * 1000 +
               t.millisecond;
  int64_t s = FloorDiv(ms, 1000);
  int64_t rem = ms - s * 1000;
  // Examples: 10.5 s stays 10 because 10 is even, and 11.5 s becomes 12. Before the epoch, -500 ms
  // splits into s = -1 and rem = 500, and rounds to 0.
  if (rem > 500 || (rem == 500 && (s & 1))) ++s;
  // Seconds outside int32_t stop at its limits instead of wrapping; moments after 2038-01-19
  // 11:14:07 Beijing time all give 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

ADCensor::DateTime ADCensor::GetDateTime(int64_t stamp) {
  // A stamp beyond those years (a static set by a script) reads as their
  // first or last second rather than overflowing.
  int64_t local = std::clamp(stamp, kFirstStamp, kLastStamp) + kBeijingOffset;
  // Stamp 1727089200 plus 28800 is 1727118000, which is day 19989 with 68400 seconds left:
  // 2024-09-23 19:00:00.
  int64_t days = FloorDiv(local, kDay);
  return DateTime::FromDays(days, local - days * kDay);
}

std::optional<ADCensor::DateTime> ADCensor::GetDateTime(const std::string& stampText) {
  // Ticks of 100 ns from 0001-01-01 00:00:00, up to the last tick of 9999.
  constexpr int64_t kMaxSeconds = 315537897599;
  // Twelve digits is the length of kMaxSeconds, so stoll cannot overflow and throw. Empty text, a
  // sign or a space gives none.
  if (stampText.empty() || stampText.size() > 12 ||
      !std::all_of(stampText.begin(), stampText.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int64_t seconds = std::stoll(stampText);
  if (seconds > kMaxSeconds) return std::nullopt;
  DateTime start;
  start.year = 1;
  return start.AddSeconds(seconds);
}

// Free from 20:00:00 through 06:59:59; 07:00:00 and 19:59:59 are not.
bool ADCensor::IsFreeTime(const DateTime& d) { return d.hour < 7 || d.hour >= 20; }
bool ADCensor::IsFreeTime(int64_t stamp) { return IsFreeTime(GetDateTime(stamp)); }
bool ADCensor::IsWeekendIn(const DateTime& d) {
  int w = d.DayOfWeek();
  return w == 0 || w == 6;
}
bool ADCensor::IsWeekendIn(int64_t stamp) { return IsWeekendIn(GetDateTime(stamp)); }

int64_t ADCensor::bjNow() {
  // Until the network time has arrived this returns 0, which InFreeTime and IsWorkDay answer on
  // the blocking side. InRestrictTime does too while BlockTime is not negative.
  if (useRealTime) return gotRealTime ? _bjNow : 0;
  int64_t now = deviceClock ? deviceClock() : static_cast<int64_t>(std::time(nullptr));
  // The round trip adds and removes the same eight hours, so a stamp within int32_t range comes
  // back unchanged.
  return GetTimeStamp(GetDateTime(now));
}

// ---- rule tests ---------------------------------------------------------------------

bool ADCensor::InRestrictTime() { return BlockTime >= bjNow(); }

bool ADCensor::InFreeTime() {
  int64_t now = bjNow();
  if (now == 0) return false;
  DateTime d = GetDateTime(now);
  return IsFreeTime(d) || IsWeekendIn(d);
}

bool ADCensor::IsWeekend() {
  int64_t now = bjNow();
  return now != 0 && IsWeekendIn(now);
}

bool ADCensor::IsWorkDay() {
  int64_t now = bjNow();
  // An unknown time counts as a work day. Going on would look up 1970 and could warn about its
  // missing calendar.
  if (now == 0) return true;
  DateTime d = GetDateTime(now);
  const SpecialDayList* list = nullptr;
  // Before RequestSpecialDay has run there are no lists, so weekday and hour decide without a
  // warning.
  if (specialDayLists) {
    auto it = specialDayLists->find(d.year);
    if (it != specialDayLists->end()) list = &it->second;
    else if (YearsWithoutCalendar().insert(d.year).second)
      eng::Debug::LogWarning(eng::Concat("No holiday calendar for ", d.year,
                                         ": its public holidays count as ordinary days (the weekday and hour decide), so "
                                         "ads held back on work days are held back on those holidays too; add data/holidays/",
                                         d.year, ".json to set them (see data/holidays/README.md)"));
  }
  // A listed day overrides the weekday but not the hour: a Saturday with holiday false is a work
  // day at 10:00 and free at 21:00, and a Tuesday with holiday true is free all day. Unlisted days
  // fall through to the weekday and hour.
  if (list)
    if (const SpecialDay* entry = list->FindInfo(d)) return !IsFreeTime(d) && !entry->holiday;
  return !InFreeTime();
}

void ADCensor::SetInRestrictArea(bool on) {
  inRestrictArea = on;
  // Marks the region as known, so VerifyInfo no longer asks for it, even when the value was set by
  // hand.
  gotAreaInfo = true;
}

void ADCensor::SetDebugMode(bool on) {
  debugMode = on;
  // Decide reads only unrestrictAD; debugMode alone would not let an ad through.
  unrestrictAD = on;
  eng::Debug::Log(on ? "DebugMode on,all ad will be shown" : "DebugMode off,hiding content");
}

void ADCensor::ELog(const std::string& text, const eng::Object* context) { Debugger::ELog(text, context); }

ADCensor* ADCensor::Instance() {
  if (instance) return instance.get();
  // A component already in the scene is adopted before a new object is made, so there is one host
  // for the look-ups. Only an object created here is marked to survive scene changes.
  if (auto* found = eng::FindObjectOfType<ADCensor>()) {
    instance = found;
    return found;
  }
  eng::GameObject* go = eng::GameObject::Create("ADCensor");
  eng::DontDestroyOnLoad(go);
  instance = go->AddComponent<ADCensor>();
  return instance.get();
}

// ---- decisions ----------------------------------------------------------------------

bool ADCensor::Decide(bool blackAD, const char* kind) {
  // Runs before the early return, so even an unrestricted request starts the look-ups and a later
  // restricted one may find the answers ready.
  VerifyInfo();
  if (unrestrictAD || !blackAD) return true;
  const std::string k = kind;
  // Each active bit can block alone, and the first that does is the one logged. With adRestrict 9
  // (TimeStemp and WorkDay), an ad after BlockTime at 21:00 passes both tests and is shown.
  if ((adRestrict & TimeStemp) && InRestrictTime()) {
    ELog(k + " Block by Timeline---Current:" + GetDateTime(bjNow()).TimeOfDay());
    return false;
  }
  // inRestrictArea starts as true, so this rule blocks until a region answer or a setter says
  // otherwise.
  if ((adRestrict & Area) && inRestrictArea) {
    ELog(k + " Block by Area:");
    return false;
  }
  if ((adRestrict & freeTime) && !InFreeTime()) {
    ELog(k + " Block by Weekend---Current:" + GetDateTime(bjNow()).DayOfWeekName());
    return false;
  }
  if ((adRestrict & WorkDay) && IsWorkDay()) {
    ELog(k + " Block by Workday---IsWorkday:" + eng::ToText(true));
    return false;
  }
  return true;
}

bool ADCensor::CanShowCustom(bool blackAD) { return Decide(blackAD, "Custom"); }
bool ADCensor::CanShowVideo(bool blackAD) { return Decide(blackAD, "Video"); }

// ---- look-ups -----------------------------------------------------------------------

void ADCensor::VerifyInfo() {
  // Each look-up starts only when an active rule needs it and its answer is still missing.
  if (!gotRealTime && (adRestrict & (TimeStemp | freeTime | WorkDay))) RequestRealTime();
  if (!gotSpecialDayInfo && (adRestrict & WorkDay)) RequestSpecialDay();
  // While the timeline rule blocks, the region cannot change the outcome, so it is not asked for.
  // With network time still unknown, bjNow is 0 and the region normally waits for the time answer.
  if (!gotAreaInfo && (adRestrict & Area) && !((adRestrict & TimeStemp) && InRestrictTime())) RequestAdress();
}

void ADCensor::RequestRealTime() {
  // On the device clock gotRealTime stays false, so VerifyInfo keeps calling this; the useRealTime
  // test ends those calls here.
  if (gotRealTime || !useRealTime || timeRequesting) return;
  // Set before the start: if the routine finished before StartCoroutine returned, setting it
  // afterwards would undo the guard's reset and block later look-ups.
  timeRequesting = true;
  // ADManager's censor is a plain object outside the scene, so the routine is started on the scene
  // instance instead.
  ADCensor* host = Instance();
  if (!host->StartCoroutine(host->TimeLookup())) timeRequesting = false;  // object switched off
}

void ADCensor::RequestAdress() {
  // gotAreaInfo is tested in VerifyInfo, not here, so a direct call asks for the region again.
  if (regionRequesting) return;
  regionRequesting = true;
  ADCensor* host = Instance();
  if (!host->StartCoroutine(host->RegionLookup())) regionRequesting = false;  // object switched off
}

eng::Routine ADCensor::TimeLookup() {
  // Comes first so that it covers every way out of the routine, including destruction while
  // suspended at the co_await.
  ClearWhenDone guard{timeRequesting};
  std::string problem;
  std::string url = AdSettings::TimeUrl(&problem);
  // The URL carries the account values: it is never logged, and the request
  // keeps it out of its error texts.
  eng::WebRequest req = url.empty() ? eng::WebRequest::Failed(problem) : eng::WebRequest::Get(url, AdSettings::RequestOptions());
  // A request built by Failed takes the same await and error branch, so an empty URL needs no path
  // of its own.
  co_await req.SendWebRequest();
  if (!req.error().empty()) ELog("Error: " + req.error());
  else TakeTimeAnswer(req.text());
  req.Dispose();
}

void ADCensor::TakeTimeAnswer(const std::string& text) {
  auto body = ReadTime(text);
  if (!body) {
    eng::Debug::LogWarning("The network-time answer is not a JSON object; no time this round");
  } else if (body->msg < 0 || body->msg > kLastStamp) {
    eng::Debug::LogWarning(eng::Concat("The network-time answer's msg ", body->msg,
                                       " is not a time from 1970 to 9999; no time this round"));
  } else if (body->msg != 0) {
    ELog(eng::Concat("北京时间: ", body->msg));
    _bjNow = body->msg;
    gotRealTime = true;
    // Keeps the stamp moving after the answer; otherwise the clock would stand still at _bjNow.
    // The method is found by its text name, which must match the registration at the end.
    Instance()->InvokeRepeating("AddTime", 0, 1);
  } else {
    // gotRealTime stays false, so the next decision that needs the time asks again.
    ELog(eng::Concat("时间api调用频次过快，请间隔一分钟再试: ", body->msg));
  }
}

eng::Routine ADCensor::RegionLookup() {
  ClearWhenDone guard{regionRequesting};
  std::string problem;
  std::string url = AdSettings::RegionUrl(&problem);
  eng::WebRequest req = url.empty() ? eng::WebRequest::Failed(problem) : eng::WebRequest::Get(url, AdSettings::RequestOptions());
  co_await req.SendWebRequest();
  // A failed request leaves inRestrictArea and gotAreaInfo as they were, so the Area rule keeps
  // its last verdict.
  if (req.error().empty()) TakeRegionAnswer(req.text());
  else eng::Debug::LogError("Failed to get city address: " + req.error());
  req.Dispose();
}

void ADCensor::TakeRegionAnswer(const std::string& text) {
  auto body = ReadAddress(text);
  if (!body) {
    eng::Debug::LogError("Failed to get city address: the answer is not a JSON object");
  } else if (!body->data) {
    eng::Debug::LogWarning("The region answer has no data; the region stays unknown");
  } else {
    ELog("City:" + body->data->city);
    ELog("Province:" + body->data->province);
    // Either name is enough to restrict, and the setter also records the region as known.
    SetInRestrictArea(Listed(body->data->city) || Listed(body->data->province));
  }
}

// Runs to the end within the call, unlike the network look-ups, so the decision that triggered it
// already uses the calendar.
void ADCensor::RequestSpecialDay() {
  if (gotSpecialDayInfo) return;
  auto& dict = holidayWebDictionary();
  // Merged before parsing so that a file's text takes the place of the built-in one for its year.
  MergeCalendarFiles(dict);
  specialDayLists.emplace();
  for (const auto& [year, text] : dict) {
    auto list = ParseCalendar(text);
    if (!list) {
      // The skipped year gets no list, so IsWorkDay treats it as a year without a calendar.
      eng::Debug::LogError(eng::Concat("Holiday calendar ", year, " holds no readable day; ignored"));
      continue;
    }
    // Counted before the move below empties the list.
    size_t count = list->specialDays.size();
    (*specialDayLists)[year] = std::move(*list);
    ELog(eng::Concat(year, "假日:", count));
  }
  gotSpecialDayInfo = true;
  // Must follow the filling of the lists. Though only logged, the call can also issue the
  // missing-calendar warning, and it gives true while the time is unknown.
  bool workDay = IsWorkDay();
  ELog(eng::Concat("工作日获取成功,今天是工作日:", workDay));
}

// The stamp is static, so a second repetition would make the clock run twice as fast; the tests in
// RequestRealTime prevent a new look-up once a time is held.
void ADCensor::AddTime() { ++_bjNow; }

void ADCensor::ResetState() {
  // Stops the tick while the instance is still known; otherwise AddTime would go on raising _bjNow
  // after it is set to 0.
  if (auto* live = instance.get()) live->CancelInvoke();
  // These values repeat the initialisers in the class and must be changed together with them.
  adRestrict = TimeStemp | WorkDay;
  BlockTime = 1727089200;
  useRealTime = true;
  inRestrictArea = true;
  _bjNow = 0;
  specialDayLists.reset();
  gotAreaInfo = gotRealTime = gotSpecialDayInfo = false;
  unrestrictAD = debugMode = false;
  timeRequesting = regionRequesting = false;
  instance.Reset();
  // Drops the texts merged from files; the next RequestSpecialDay reads the folder again.
  holidayWebDictionary() = BuiltInHolidayCalendars();
  YearsWithoutCalendar().clear();
  deviceClock = nullptr;
}

ENG_REGISTER(Game, "", ADCensor, eng::Behaviour) {
  // Statics are registered by address, so a write through them bypasses the setters: changing
  // inRestrictArea this way leaves gotAreaInfo alone.
  t.Method("AddTime", &ADCensor::AddTime)
      .Static("adRestrict", &ADCensor::adRestrict)
      .Static("BlockTime", &ADCensor::BlockTime)
      .Static("useRealTime", &ADCensor::useRealTime)
      .Static("inRestrictArea", &ADCensor::inRestrictArea)
      .Static("_bjNow", &ADCensor::_bjNow)
      .Static("gotAreaInfo", &ADCensor::gotAreaInfo)
      .Static("gotRealTime", &ADCensor::gotRealTime)
      .Static("gotSpecialDayInfo", &ADCensor::gotSpecialDayInfo)
      .Static("unrestrictAD", &ADCensor::unrestrictAD)
      .Static("debugMode", &ADCensor::debugMode)
      .Static("timeRequesting", &ADCensor::timeRequesting)
      .Static("regionRequesting", &ADCensor::regionRequesting)
      .StaticProperty("bjNow", [] { return ADCensor::bjNow(); })
      .StaticProperty("InRestrictTime", [] { return ADCensor::InRestrictTime(); })
      .StaticProperty("InFreeTime", [] { return ADCensor::InFreeTime(); })
      .StaticProperty("IsWeekend", [] { return ADCensor::IsWeekend(); })
      .StaticMethod("IsWorkDay", &ADCensor::IsWorkDay);
}
