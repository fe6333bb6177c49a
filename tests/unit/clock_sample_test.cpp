// A sample's offset, round trip and bound from the four times of an
// exchange: the bound holds the true offset whatever way the trip split, it
// counts both clocks' precision, it grows with the sample's age, a sample
// that cannot be true is none, and offsets of decades are exact.

#include "clock/clock_sample.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "core/civil_date.h"

namespace {

constexpr int64_t kMs = 10'000;
constexpr int64_t kSecond = 1000 * kMs;
constexpr int64_t kDay = 86'400 * kSecond;
constexpr int64_t kYear = 365 * kDay + kDay / 4;

int64_t utc(int32_t year, int32_t month, int32_t day, int64_t hour, int64_t minute, int64_t second) {
    const int64_t days = daysFromCivil({year, month, day}) - daysFromCivil({1601, 1, 1});
    return (((days * 24 + hour) * 60 + minute) * 60 + second) * kSecond;
}

// 2036-02-07 06:28:16 UTC, when NTP's seconds wrap to 0.
const int64_t kEraChange = utc(2036, 2, 7, 6, 28, 16);
const int64_t kNow = utc(2024, 3, 15, 7, 0, 0);

// A server reading its clock to 2^-20 s, about a microsecond: 10 units
// rounded up, and the PC's own precision beside it.
constexpr int8_t kMicrosecond = -20;
constexpr int64_t kBothPrecisions = 10 + kPcClockPrecision;

// An exchange as it happens: the standard time is `trueOffset` ahead of the
// PC, the request takes `out` to the server, which answers `processing`
// later, and the reply takes `back` to the PC.
struct Exchange {
    int64_t sent;  // T1, on the PC's clock
    int64_t trueOffset;
    int64_t out, processing, back;
    uint32_t rootDelay = 0, rootDispersion = 0;  // 16.16 s
    int8_t precision = kMicrosecond;
};

std::optional<ClockSample> sampleOf(const Exchange& e) {
    const int64_t arrived = e.sent + e.out;
    const SntpReply reply{ntpFromSystemTime(arrived + e.trueOffset),
                          ntpFromSystemTime(arrived + e.processing + e.trueOffset),
                          e.rootDelay,
                          e.rootDispersion,
                          2,
                          e.precision};
    return clockSample(e.sent, reply, arrived + e.processing + e.back);
}

TEST(ClockSampleTest, OffsetRoundTripAndBoundFollowFromTheFourTimes) {
    struct Case {
        const char* why;
        Exchange exchange;
        int64_t offset, roundTrip;
        int64_t networkBound;  // half the round trip and the server's error; precision and drift come on top
    };
    const Case cases[] = {
        {"symmetric delays: the offset exactly", {kNow, 0, 10 * kMs, 0, 10 * kMs}, 0, 20 * kMs, 10 * kMs},
        {"the PC 1.234 s behind", {kNow, 1'234 * kMs, 10 * kMs, 0, 10 * kMs}, 1'234 * kMs, 20 * kMs, 10 * kMs},
        {"the PC 0.5 s ahead", {kNow, -500 * kMs, 10 * kMs, 0, 10 * kMs}, -500 * kMs, 20 * kMs, 10 * kMs},
        {"the server's time is not on the network", {kNow, 0, 10 * kMs, 7 * kMs, 10 * kMs}, 0, 20 * kMs, 10 * kMs},
        // What cannot be seen from the times: the offset is off by half the
        // difference, and the bound, half the round trip, holds it.
        {"10 ms out, 30 ms back: 10 ms too low", {kNow, 0, 10 * kMs, 0, 30 * kMs}, -10 * kMs, 40 * kMs, 20 * kMs},
        {"30 ms out, 10 ms back: 10 ms too high", {kNow, 0, 30 * kMs, 0, 10 * kMs}, 10 * kMs, 40 * kMs, 20 * kMs},
        {"all the way out, none back", {kNow, 0, 40 * kMs, 0, 0}, 20 * kMs, 40 * kMs, 20 * kMs},
        {"the PC a day behind", {kNow, kDay, 10 * kMs, 1 * kMs, 10 * kMs}, kDay, 20 * kMs, 10 * kMs},
        {"the PC a day ahead", {kNow, -kDay, 10 * kMs, 1 * kMs, 10 * kMs}, -kDay, 20 * kMs, 10 * kMs},
        {"T1 to T4 straddle the era change",
         {kEraChange - 15 * kMs, 3 * kMs, 10 * kMs, 1 * kMs, 10 * kMs},
         3 * kMs,
         20 * kMs,
         10 * kMs},
        {"the PC before it, the server after",
         {kEraChange - 500 * kMs, kSecond, 10 * kMs, 0, 10 * kMs},
         kSecond,
         20 * kMs,
         10 * kMs},
        {"the PC after it, the server a day before",
         {kEraChange + 5 * kMs, -kDay, 10 * kMs, 0, 10 * kMs},
         -kDay,
         20 * kMs,
         10 * kMs},
        {"the server's root delay counts half",
         {kNow, 0, 10 * kMs, 0, 10 * kMs, 0x00000800 /* 31.25 ms */, 0},
         0,
         20 * kMs,
         10 * kMs + 156'250},
        {"its root dispersion counts whole",
         {kNow, 0, 10 * kMs, 0, 10 * kMs, 0, 0x00000100 /* 3.906'25 ms */},
         0,
         20 * kMs,
         10 * kMs + 39'063},
        {"both, 31.25 ms and 3.906'25 ms",
         {kNow, 0, 10 * kMs, 0, 10 * kMs, 0x00000800, 0x00000100},
         0,
         20 * kMs,
         10 * kMs + 156'250 + 39'063},
        {"the least dispersion, 152.6 units, is rounded up, not lost", {kNow, 0, 0, 0, 0, 0, 1}, 0, 0, 153},
        {"an odd 100 ns round trip: the bound rounds up", {kNow, 0, 1, 0, 0}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<ClockSample> sample = sampleOf(c.exchange);
        ASSERT_TRUE(sample.has_value());
        const int64_t exchange = c.exchange.out + c.exchange.processing + c.exchange.back;
        EXPECT_EQ(sample->offset, c.offset);
        EXPECT_EQ(sample->roundTrip, c.roundTrip);
        EXPECT_EQ(sample->bound, c.networkBound + kBothPrecisions + driftOver(exchange));
        EXPECT_LE(sample->offset - sample->bound, c.exchange.trueOffset) << "the true offset is below the interval";
        EXPECT_GE(sample->offset + sample->bound, c.exchange.trueOffset) << "the true offset is above the interval";
        EXPECT_EQ(sample->at, c.exchange.sent + exchange);
    }
}

// The server's precision, 2^precision s, counts whole, rounded up to the
// unit: a server that reads its clock to 2^-6 s may be 15.6 ms off by that
// alone. A second is the coarsest any server may claim.
TEST(ClockSampleTest, TheBoundCountsTheServersPrecisionAndThePcs) {
    struct Case {
        int8_t precision;
        int64_t units;
    };
    const Case cases[] = {
        {0, kSecond}, {-1, 500 * kMs}, {-6, 156'250}, {-10, 9'766}, {-20, 10}, {-23, 2}, {-24, 1}, {-32, 1}, {-128, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.precision));
        EXPECT_EQ(precisionUnits(c.precision), c.units);
        const Exchange still{kNow, 0, 0, 0, 0, 0, 0, c.precision};
        const std::optional<ClockSample> sample = sampleOf(still);
        ASSERT_TRUE(sample.has_value());
        EXPECT_EQ(sample->bound, c.units + kPcClockPrecision) << "an exchange of no time at all";
    }
}

// A round trip below zero: the server claims to have held the request longer
// than the whole exchange took. Its clock, or the PC's, was set in between,
// and the offset then holds neither the time before nor the time after. Only
// reading the two clocks coarsely may explain a little of it.
TEST(ClockSampleTest, ASampleWhoseRoundTripIsBelowZeroBeyondThePrecisionsIsNone) {
    struct Case {
        const char* why;
        int64_t localSpan;   // T4 - T1
        int64_t serverSpan;  // T3 - T2
        bool kept;
    };
    const Case cases[] = {
        {"the server stepped 100 ms ahead between T2 and T3", 20 * kMs, 110 * kMs, false},
        {"the PC's clock set back 50 ms during the exchange", -30 * kMs, 0, false},
        {"just past the two precisions", 0, kBothPrecisions + 1, false},
        {"at the two precisions: reads may do that", 0, kBothPrecisions, true},
        {"a hair below zero", 10 * kMs, 10 * kMs + 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int64_t sent = kNow;
        const SntpReply reply{ntpFromSystemTime(sent + 5 * kMs),
                              ntpFromSystemTime(sent + 5 * kMs + c.serverSpan),
                              0x00000800,
                              0,
                              1,
                              kMicrosecond};
        const std::optional<ClockSample> sample = clockSample(sent, reply, sent + c.localSpan);
        ASSERT_EQ(sample.has_value(), c.kept);
        if (!sample) continue;
        EXPECT_EQ(sample->roundTrip, c.localSpan - c.serverSpan);
        EXPECT_EQ(sample->bound, 156'250 + kBothPrecisions + driftOver(c.localSpan))
            << "no time on the network, and what the reads may have missed";
    }
}

// The old sum of both differences in 64 bits wrapped past ±34 years (+45
// read as -23); halved first, each difference keeps its ±68 years.
TEST(ClockSampleTest, OffsetsOfDecadesAreExact) {
    for (const int64_t years : {40, -40, 45, -45, 67, -67}) {
        SCOPED_TRACE(years);
        const int64_t trueOffset = years * kYear + 123 * kMs;
        const std::optional<ClockSample> sample = sampleOf({kNow, trueOffset, 10 * kMs, 1 * kMs, 10 * kMs});
        ASSERT_TRUE(sample.has_value());
        EXPECT_EQ(sample->offset, trueOffset);
        EXPECT_EQ(sample->roundTrip, 20 * kMs);
        EXPECT_EQ(sample->bound, 10 * kMs + kBothPrecisions + driftOver(21 * kMs));
    }
}

// A PC's clock drifts up to 100 ppm: a bound grows by a tenth of a
// millisecond each second of its sample's age, rounded up, and saturates
// rather than wraps.
TEST(ClockSampleTest, ABoundGrowsWithItsSamplesAge) {
    struct Case {
        const char* why;
        int64_t bound, age, grown;
    };
    const Case cases[] = {
        {"fresh", 80'000, 0, 80'000},
        {"100 ns: one unit, rounded up", 80'000, 1, 80'001},
        {"a millisecond: 0.1 us", 80'000, kMs, 80'001},
        {"a second: 0.1 ms", 80'000, kSecond, 81'000},
        {"a minute: 6 ms", 80'000, 60 * kSecond, 140'000},
        {"five hours: 1.8 s", 80'000, 5 * 3600 * kSecond, 18'080'000},
        {"an age below zero adds nothing", 80'000, -kSecond, 80'000},
        {"the longest age", 80'000, INT64_MAX, 80'000 + INT64_MAX / 10'000 + 1},
        {"the widest bound saturates", INT64_MAX - 5, kSecond, INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(grownBound(c.bound, c.age), c.grown) << c.why;
}

ClockSample withRoundTrip(int64_t roundTrip, int64_t offset = 0) { return {offset, roundTrip, roundTrip / 2, 0}; }

TEST(ClockSampleTest, EachServerKeepsItsSampleOfSmallestRoundTrip) {
    std::optional<ClockSample> best;
    keepBest(best, withRoundTrip(40 * kMs, 1));
    EXPECT_EQ(best, withRoundTrip(40 * kMs, 1)) << "the first is the best so far";
    keepBest(best, withRoundTrip(25 * kMs, 2));
    EXPECT_EQ(best, withRoundTrip(25 * kMs, 2)) << "a smaller round trip replaces it";
    keepBest(best, withRoundTrip(90 * kMs, 3));
    EXPECT_EQ(best, withRoundTrip(25 * kMs, 2)) << "a larger one does not";
    keepBest(best, withRoundTrip(25 * kMs, 4));
    EXPECT_EQ(best, withRoundTrip(25 * kMs, 2)) << "nor an equal one";
}

}  // namespace
