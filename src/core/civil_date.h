#pragma once
// Calendar dates as day numbers, for the proleptic Gregorian calendar that
// Windows' system time uses: days since 1970-01-01, and back. Pure arithmetic,
// valid for any date a 64-bit day count holds.

#include <cstdint>

struct CivilDate {
    int32_t year;
    int32_t month;  // 1 to 12
    int32_t day;    // 1 to 31
};

// Division rounded toward minus infinity: a day number before 1970 must fall
// on the day it belongs to, not the next one.
inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(int64_t days);
