#pragma once
#include <map>
#include <string>

// Year -> calendar text, one JSON object per year as the holiday service
// returns it: {"code":0,"holiday":{"01-01":{"holiday":true,...},...}}. Each
// day object begins with "holiday" and holds no nested object; the gate's
// reader relies on both.
const std::map<int, std::string>& BuiltInHolidayCalendars();
