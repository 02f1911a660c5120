#pragma once
#include <cstdint>

namespace eng {

// Calendar arithmetic on the proleptic Gregorian calendar, counted in days
// from 1970-01-01 (negative before it); exact far beyond any date a game
// meets, with no time zone involved.
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// Division rounding towards minus infinity (days and seconds before 1970).
inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace eng
