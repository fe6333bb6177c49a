#pragma once
// NTP's timestamps against the program's system time (UTC, 100 ns units since
// 1601). An NTP timestamp is 32.32 fixed-point seconds since 1900 of its era;
// the first era ends on 2036-02-07 06:28:16 UTC, when its seconds wrap to 0
// and a timestamp alone no longer says which era it is in. Differences of
// two timestamps are therefore taken as NTP itself takes them: modulo 2^64,
// read as signed, right for any two moments less than 68 years apart.

#include <cstdint>

using NtpTimestamp = uint64_t;

inline constexpr int64_t kUnitsPerSecond = 10'000'000;
// From 1601-01-01 to 1900-01-01: 299 years, 72 of them leap years.
inline constexpr int64_t kSecondsFrom1601To1900 = 9'435'484'800;

// The timestamp of a system time, in whatever era it falls (the era is
// dropped, the value is modulo 2^64). Exact to 2^-32 s, so that it reads back
// as the same system time.
NtpTimestamp ntpFromSystemTime(int64_t systemTime);

// The system time of a timestamp, its era taken as the one that puts it
// nearest to `near` (a system time known to be within 68 years of it).
int64_t systemTimeFromNtp(NtpTimestamp timestamp, int64_t near);

// later − earlier in signed 32.32 seconds: their difference modulo 2^64 read
// as signed, so a pair on either side of an era change is as far apart as
// the moments are.
int64_t ntpDifference(NtpTimestamp later, NtpTimestamp earlier);

// A 16.16 duration (a server's root delay or root dispersion) as a 32.32 one.
inline int64_t ntpShortSpan(uint32_t shortFormat) { return int64_t{shortFormat} << 16; }

enum class Rounding {
    nearest,  // halves away from zero: a difference as close as 100 ns allow
    up,       // toward plus infinity: a bound that must stay a bound
};

// Signed 32.32 seconds as 100 ns units. Exact for every span: within ±2^31 s
// the units cannot overflow.
int64_t ntpSpanToUnits(int64_t span, Rounding rounding = Rounding::nearest);

// A 16.16 duration as 100 ns units, rounded up: these are error terms, and a
// rounded one must not claim less error than the server does.
inline int64_t shortFormatToUnits(uint32_t shortFormat) {
    return ntpSpanToUnits(ntpShortSpan(shortFormat), Rounding::up);
}
