// A sample's offset, round trip and bound from the four times of an
// exchange, and the choice among samples and servers.

#include "clock/clock_sample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/civil_date.h"

namespace {

constexpr int64_t kMs = 10'000;
constexpr int64_t kSecond = 1000 * kMs;
constexpr int64_t kDay = 86'400 * kSecond;

int64_t utc(int32_t year, int32_t month, int32_t day, int64_t hour, int64_t minute, int64_t second) {
    const int64_t days = daysFromCivil({year, month, day}) - daysFromCivil({1601, 1, 1});
    return (((days * 24 + hour) * 60 + minute) * 60 + second) * kSecond;
}

// 2036-02-07 06:28:16 UTC, when NTP's seconds wrap to 0.
const int64_t kEraChange = utc(2036, 2, 7, 6, 28, 16);

// An exchange as it happens: the standard time is `trueOffset` ahead of the
// PC, the request takes `out` to the server, which answers `processing`
// later, and the reply takes `back` to the PC.
struct Exchange {
    int64_t sent;  // T1, on the PC's clock
    int64_t trueOffset;
    int64_t out, processing, back;
    uint32_t rootDelay = 0, rootDispersion = 0;  // 16.16 s
};

ClockSample sampleOf(const Exchange& e) {
    const int64_t arrived = e.sent + e.out;
    const SntpReply reply{ntpFromSystemTime(arrived + e.trueOffset),
                          ntpFromSystemTime(arrived + e.processing + e.trueOffset), e.rootDelay, e.rootDispersion, 2};
    return clockSample(e.sent, reply, arrived + e.processing + e.back);
}

TEST(ClockSampleTest, OffsetRoundTripAndBoundFollowFromTheFourTimes) {
    const int64_t now = utc(2024, 3, 15, 7, 0, 0);
    struct Case {
        const char* why;
        Exchange exchange;
        int64_t offset, roundTrip, bound;
    };
    const Case cases[] = {
        {"symmetric delays: the offset exactly", {now, 0, 10 * kMs, 0, 10 * kMs}, 0, 20 * kMs, 10 * kMs},
        {"the PC 1.234 s behind", {now, 1'234 * kMs, 10 * kMs, 0, 10 * kMs}, 1'234 * kMs, 20 * kMs, 10 * kMs},
        {"the PC 0.5 s ahead", {now, -500 * kMs, 10 * kMs, 0, 10 * kMs}, -500 * kMs, 20 * kMs, 10 * kMs},
        {"the server's time is not on the network", {now, 0, 10 * kMs, 7 * kMs, 10 * kMs}, 0, 20 * kMs, 10 * kMs},
        // What cannot be seen from the times: the offset is off by half the
        // difference, and the bound, half the round trip, holds it.
        {"10 ms out, 30 ms back: 10 ms too low", {now, 0, 10 * kMs, 0, 30 * kMs}, -10 * kMs, 40 * kMs, 20 * kMs},
        {"30 ms out, 10 ms back: 10 ms too high", {now, 0, 30 * kMs, 0, 10 * kMs}, 10 * kMs, 40 * kMs, 20 * kMs},
        {"all the way out, none back", {now, 0, 40 * kMs, 0, 0}, 20 * kMs, 40 * kMs, 20 * kMs},
        {"the PC a day behind", {now, kDay, 10 * kMs, 1 * kMs, 10 * kMs}, kDay, 20 * kMs, 10 * kMs},
        {"the PC a day ahead", {now, -kDay, 10 * kMs, 1 * kMs, 10 * kMs}, -kDay, 20 * kMs, 10 * kMs},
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
         {now, 0, 10 * kMs, 0, 10 * kMs, 0x00000800 /* 31.25 ms */, 0},
         0,
         20 * kMs,
         10 * kMs + 156'250},
        {"its root dispersion counts whole",
         {now, 0, 10 * kMs, 0, 10 * kMs, 0, 0x00000100 /* 3.906'25 ms */},
         0,
         20 * kMs,
         10 * kMs + 39'063},
        {"both, 31.25 ms and 3.906'25 ms",
         {now, 0, 10 * kMs, 0, 10 * kMs, 0x00000800, 0x00000100},
         0,
         20 * kMs,
         10 * kMs + 156'250 + 39'063},
        {"the least dispersion, 152.6 units, is rounded up, not lost", {now, 0, 0, 0, 0, 0, 1}, 0, 0, 153},
        {"an odd 100 ns round trip: the bound rounds up", {now, 0, 1, 0, 0}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ClockSample sample = sampleOf(c.exchange);
        EXPECT_EQ(sample.offset, c.offset);
        EXPECT_EQ(sample.roundTrip, c.roundTrip);
        EXPECT_EQ(sample.bound, c.bound);
        EXPECT_LE(sample.offset - sample.bound, c.exchange.trueOffset) << "the true offset is below the interval";
        EXPECT_GE(sample.offset + sample.bound, c.exchange.trueOffset) << "the true offset is above the interval";
        EXPECT_EQ(sample.at, c.exchange.sent + c.exchange.out + c.exchange.processing + c.exchange.back);
    }
}

// A server whose clock stepped forward 100 ms between T2 and T3 claims more
// time than the whole exchange took: the round trip would be -80 ms.
TEST(ClockSampleTest, ARoundTripBelowZeroCountsAsNone) {
    const int64_t sent = utc(2024, 3, 15, 7, 0, 0);
    const SntpReply reply{ntpFromSystemTime(sent + 10 * kMs), ntpFromSystemTime(sent + 110 * kMs), 0x00000800, 0, 1};
    const ClockSample sample = clockSample(sent, reply, sent + 20 * kMs);
    EXPECT_EQ(sample.roundTrip, 0);
    EXPECT_EQ(sample.bound, 156'250) << "the root delay's half alone";
    EXPECT_EQ(sample.offset, 50 * kMs);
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

ClockSample interval(int64_t offset, int64_t bound) { return {offset, 2 * bound, bound, 0}; }

TEST(ClockSampleTest, TheSampleOfSmallestBoundIsUsedAndDisagreementIsTold) {
    struct Case {
        const char* why;
        std::vector<std::optional<ClockSample>> samples;
        std::optional<size_t> server;
        bool agree;
    };
    const std::optional<ClockSample> none;
    const Case cases[] = {
        {"no server answered", {none, none}, std::nullopt, true},
        {"no servers", {}, std::nullopt, true},
        {"one server agrees with itself", {interval(5 * kMs, 20 * kMs)}, 0, true},
        {"overlapping intervals: the narrowest",
         {interval(0, 20 * kMs), interval(8 * kMs, 10 * kMs), interval(-5 * kMs, 30 * kMs)},
         1,
         true},
        {"servers that gave nothing keep their places",
         {none, interval(0, 20 * kMs), none, interval(1, 5 * kMs)},
         3,
         true},
        {"intervals that only touch share that point", {interval(0, 10 * kMs), interval(30 * kMs, 20 * kMs)}, 0, true},
        {"one unit apart they do not", {interval(0, 10 * kMs), interval(30 * kMs + 1, 20 * kMs)}, 0, false},
        {"three that share a single point",
         {interval(0, 10 * kMs), interval(15 * kMs, 5 * kMs), interval(30 * kMs, 20 * kMs)},
         1,
         true},
        {"two agree, the third lies apart from one of them",
         {interval(0, 10 * kMs), interval(15 * kMs, 10 * kMs), interval(40 * kMs, 15 * kMs)},
         0,
         false},
        {"a server a second off",
         {interval(1'000 * kMs, 30 * kMs), interval(0, 8 * kMs), interval(2 * kMs, 12 * kMs)},
         1,
         false},
        {"equal bounds: the earlier server", {interval(3 * kMs, 10 * kMs), interval(-3 * kMs, 10 * kMs)}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<ChosenSample> chosen = chooseSample(c.samples);
        ASSERT_EQ(chosen.has_value(), c.server.has_value());
        if (!chosen) continue;
        EXPECT_EQ(chosen->server, *c.server);
        EXPECT_EQ(chosen->sample, c.samples[*c.server]);
        EXPECT_EQ(chosen->serversAgree, c.agree);
    }
}

}  // namespace
