// NTP timestamps against system time: known moments, the era change of 2036,
// and differences converted to 100 ns units exactly.

#include "clock/ntp_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/civil_date.h"

namespace {

constexpr int64_t kDay = 86'400 * kUnitsPerSecond;

// The system time of a UTC date and time, computed apart from the code under test.
int64_t utc(int32_t year, int32_t month, int32_t day, int64_t hour = 0, int64_t minute = 0, int64_t second = 0,
            int64_t units = 0) {
    const int64_t days = daysFromCivil({year, month, day}) - daysFromCivil({1601, 1, 1});
    return ((days * 24 + hour) * 60 + minute) * 60 * kUnitsPerSecond + second * kUnitsPerSecond + units;
}

constexpr NtpTimestamp ntp(uint64_t seconds, uint64_t fraction = 0) { return (seconds << 32) | fraction; }

TEST(NtpTimeTest, KnownMomentsHaveTheirTimestamps) {
    EXPECT_EQ(kSecondsFrom1601To1900 * kUnitsPerSecond, utc(1900, 1, 1)) << "the epochs' distance";
    struct Case {
        const char* name;
        int64_t systemTime;
        NtpTimestamp expected;
    };
    const Case cases[] = {
        {"NTP's epoch", utc(1900, 1, 1), 0},
        {"the Unix epoch, 2'208'988'800 s after it", utc(1970, 1, 1), ntp(0x83AA7E80)},
        {"half a second", utc(1970, 1, 1, 0, 0, 0, 5'000'000), ntp(0x83AA7E80, 0x80000000)},
        {"one unit is 429.5 of 2^-32 s, rounded", utc(1970, 1, 1, 0, 0, 0, 1), ntp(0x83AA7E80, 429)},
        {"the last unit of a second stays in it", utc(1970, 1, 1, 0, 0, 0, 9'999'999), ntp(0x83AA7E80, 0xFFFFFE53)},
        {"the last second of the first era", utc(2036, 2, 7, 6, 28, 15), ntp(0xFFFFFFFF)},
        {"the second era begins at 0", utc(2036, 2, 7, 6, 28, 16), 0},
        {"and goes on from there", utc(2036, 2, 7, 6, 28, 17, 2'500'000), ntp(1, 0x40000000)},
        {"before 1900, the era before", utc(1899, 12, 31, 23, 59, 59), ntp(0xFFFFFFFF)},
        {"1601 itself, seconds modulo 2^32", 0, ntp(static_cast<uint32_t>(-kSecondsFrom1601To1900))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ntpFromSystemTime(c.systemTime), c.expected);
    }
}

// Each system time reads back as itself, from a `near` anywhere within 68
// years, in either era; the most extreme system times do not overflow.
TEST(NtpTimeTest, ATimestampReadsBackAsTheSameSystemTime) {
    const int64_t moments[] = {
        utc(2024, 3, 15, 7, 0, 0, 1), utc(2024, 3, 15, 7, 0, 0, 9'999'999), utc(2036, 2, 7, 6, 28, 15, 9'999'999),
        utc(2036, 2, 7, 6, 28, 16),   utc(2036, 2, 7, 6, 28, 16, 1),        utc(2100, 1, 1, 0, 0, 0, 1'234'567),
        utc(1900, 1, 1) - 1,
    };
    const int64_t nears[] = {0, kDay, -kDay, 60 * 365 * kDay, -60 * 365 * kDay};
    for (const int64_t moment : moments) {
        for (const int64_t near : nears) {
            EXPECT_EQ(systemTimeFromNtp(ntpFromSystemTime(moment), moment + near), moment)
                << moment << " read near " << moment + near;
        }
    }
    for (int64_t unit = 0; unit < kUnitsPerSecond; unit += 9'973) {
        const int64_t moment = utc(2036, 2, 7, 6, 28, 15) + unit;
        EXPECT_EQ(systemTimeFromNtp(ntpFromSystemTime(moment), moment), moment) << unit << " units into the second";
    }
    for (const int64_t extreme : {INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(systemTimeFromNtp(ntpFromSystemTime(extreme), extreme), extreme);
    }
}

// Any two moments less than 68 years apart, whichever eras they are in, are
// as far apart in timestamps as in system time, to the unit.
TEST(NtpTimeTest, DifferencesAreExactAcrossTheEraChange) {
    struct Case {
        const char* name;
        int64_t later, earlier;
    };
    const int64_t wrap = utc(2036, 2, 7, 6, 28, 16);
    const Case cases[] = {
        {"a second across the change", wrap + kUnitsPerSecond / 2, wrap - kUnitsPerSecond / 2},
        {"one unit across it", wrap, wrap - 1},
        {"a day across it", wrap + kDay / 2, wrap - kDay / 2},
        {"backwards across it", wrap - 3, wrap + 12'345'678},
        {"a round trip of 31.4 ms", utc(2024, 3, 15, 7, 0, 0, 314'159), utc(2024, 3, 15, 7, 0, 0)},
        {"67 years", utc(2091, 1, 1), utc(2024, 1, 1)},
        {"67 years back", utc(2024, 1, 1), utc(2091, 1, 1, 0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t span = ntpDifference(ntpFromSystemTime(c.later), ntpFromSystemTime(c.earlier));
        EXPECT_EQ(ntpSpanToUnits(span), c.later - c.earlier);
    }
    // Beyond 68 years the difference is taken the short way round: it is not one.
    EXPECT_LT(ntpDifference(ntpFromSystemTime(utc(2094, 1, 1)), ntpFromSystemTime(utc(2024, 1, 1))), 0);
}

TEST(NtpTimeTest, SpansBecomeUnitsRoundedAsAsked) {
    struct Case {
        const char* name;
        int64_t span;
        int64_t nearest, up;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0},
        {"a second", int64_t{1} << 32, kUnitsPerSecond, kUnitsPerSecond},
        {"minus half a second", -(int64_t{1} << 31), -5'000'000, -5'000'000},
        {"the least span, 0.0023 units", 1, 0, 1},
        {"minus the least span", -1, 0, 0},
        {"exactly 39'062.5 units: halves away from zero", int64_t{1} << 24, 39'063, 39'063},
        {"minus 39'062.5 units", -(int64_t{1} << 24), -39'063, -39'062},
        {"just under a unit", 429, 1, 1},
        {"the longest span", INT64_MAX, 21'474'836'480'000'000, 21'474'836'480'000'000},
        {"the most negative one, -2^31 s", INT64_MIN, -21'474'836'480'000'000, -21'474'836'480'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ntpSpanToUnits(c.span), c.nearest);
        EXPECT_EQ(ntpSpanToUnits(c.span, Rounding::up), c.up);
    }
}

TEST(NtpTimeTest, ShortFormatDurationsBecomeUnitsRoundedUp) {
    struct Case {
        const char* name;
        uint32_t shortFormat;
        int64_t units;
    };
    const Case cases[] = {
        {"none", 0, 0},
        {"a second", 0x00010000, kUnitsPerSecond},
        {"half a second", 0x00008000, 5'000'000},
        {"the least, 152.6 units", 0x00000001, 153},
        {"15.625 ms", 0x00000400, 156'250},
        {"the most, 65'536 s less the least", 0xFFFFFFFF, 655'359'999'848},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shortFormatToUnits(c.shortFormat), c.units);
    }
}

}  // namespace
