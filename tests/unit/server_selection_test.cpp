// The choice among servers: the majority whose intervals share a point
// decides, with the offset and bound of what they all hold; a server outside
// it is left out however narrow its bound; two that disagree, or groups as
// large that disagree, decide nothing.

#include "clock/server_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kMs = 10'000;
constexpr int64_t kAt = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC

using Verdict = ServerSelection::Verdict;

std::optional<ClockSample> interval(int64_t offset, int64_t bound, int64_t at = kAt) {
    return ClockSample{offset, 2 * bound, bound, at};
}
const std::optional<ClockSample> kNone;

TEST(ServerSelectionTest, TheMajorityWhoseIntervalsOverlapDecides) {
    struct Case {
        const char* why;
        std::vector<std::optional<ClockSample>> samples;
        Verdict verdict;
        std::vector<size_t> majority, leftOut;
        int64_t low = 0, high = 0;  // the majority's intersection
        size_t named = 0;
    };
    const Case cases[] = {
        {"no server answered", {kNone, kNone}, Verdict::nobodyAnswered, {}, {}},
        {"no servers", {}, Verdict::nobodyAnswered, {}, {}},
        {"one alone is used as it is", {interval(5 * kMs, 20 * kMs)}, Verdict::majority, {0}, {}, -15 * kMs, 25 * kMs},
        {"three agree: what all of them hold",
         {interval(0, 20 * kMs), interval(8 * kMs, 10 * kMs), interval(-5 * kMs, 30 * kMs)},
         Verdict::majority,
         {0, 1, 2},
         {},
         -2 * kMs,
         18 * kMs,
         1},
        {"two agree, the third a second off with the tightest bound: the two decide",
         {interval(1'000 * kMs, 3 * kMs), interval(0, 8 * kMs), interval(2 * kMs, 12 * kMs)},
         Verdict::majority,
         {1, 2},
         {0},
         -8 * kMs,
         8 * kMs,
         1},
        {"two of four is no majority",
         {interval(0, 5 * kMs), interval(1 * kMs, 5 * kMs), interval(500 * kMs, 5 * kMs), interval(501 * kMs, 5 * kMs)},
         Verdict::noMajority,
         {},
         {0, 1, 2, 3}},
        {"three of four are",
         {interval(0, 5 * kMs), interval(1 * kMs, 5 * kMs), interval(500 * kMs, 5 * kMs), interval(2 * kMs, 5 * kMs)},
         Verdict::majority,
         {0, 1, 3},
         {2},
         -3 * kMs,
         5 * kMs},
        {"two that disagree: neither",
         {interval(0, 10 * kMs), interval(500 * kMs, 10 * kMs)},
         Verdict::noMajority,
         {},
         {0, 1}},
        {"two that agree",
         {interval(0, 10 * kMs), interval(15 * kMs, 10 * kMs)},
         Verdict::majority,
         {0, 1},
         {},
         5 * kMs,
         10 * kMs},
        {"servers that gave nothing keep their places",
         {kNone, interval(0, 20 * kMs), kNone, interval(1, 5 * kMs)},
         Verdict::majority,
         {1, 3},
         {},
         -5 * kMs + 1,
         5 * kMs + 1,
         3},
        {"intervals that only touch share that point",
         {interval(0, 10 * kMs), interval(30 * kMs, 20 * kMs)},
         Verdict::majority,
         {0, 1},
         {},
         10 * kMs,
         10 * kMs},
        {"one unit apart they do not",
         {interval(0, 10 * kMs), interval(30 * kMs + 1, 20 * kMs)},
         Verdict::noMajority,
         {},
         {0, 1}},
        {"three that share a single point, two of them only touching",
         {interval(0, 10 * kMs), interval(15 * kMs, 5 * kMs), interval(30 * kMs, 20 * kMs)},
         Verdict::majority,
         {0, 1, 2},
         {},
         10 * kMs,
         10 * kMs,
         1},
        {"a wide one overlaps two that disagree: two groups as large, nothing says which",
         {interval(0, 100 * kMs), interval(-90 * kMs, 5 * kMs), interval(90 * kMs, 5 * kMs)},
         Verdict::noMajority,
         {},
         {0, 1, 2}},
        {"three apart",
         {interval(0, 5 * kMs), interval(100 * kMs, 5 * kMs), interval(200 * kMs, 5 * kMs)},
         Verdict::noMajority,
         {},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ServerSelection selection = selectServers(c.samples);
        EXPECT_EQ(selection.verdict, c.verdict);
        EXPECT_EQ(selection.majority, c.majority);
        EXPECT_EQ(selection.leftOut, c.leftOut);
        if (c.verdict != Verdict::majority) continue;
        const int64_t width = c.high - c.low;
        EXPECT_EQ(selection.offset, c.low + width / 2);
        EXPECT_EQ(selection.bound, width - width / 2);
        EXPECT_EQ(selection.at, kAt);
        EXPECT_EQ(selection.named, c.named);
    }
}

// Held to the same moment: an older sample's interval has grown by the
// drift since, before the intervals are compared.
TEST(ServerSelectionTest, IntervalsAreComparedAtTheNewestSamplesTime) {
    const int64_t second = 1000 * kMs;
    // 2 s older: grown by 0.2 ms to ±5.2 ms, which makes it reach the
    // other's 5.1 ms.
    const std::vector<std::optional<ClockSample>> samples = {interval(0, 5 * kMs, kAt - 2 * second),
                                                             interval(10 * kMs + 1'000, 5 * kMs, kAt)};
    const ServerSelection selection = selectServers(samples);
    ASSERT_EQ(selection.verdict, Verdict::majority);
    EXPECT_EQ(selection.at, kAt);
    EXPECT_EQ(selection.offset, 5 * kMs + 1'500);
    EXPECT_EQ(selection.bound, 500);
    EXPECT_EQ(selection.majority, (std::vector<size_t>{0, 1}));
}

}  // namespace
