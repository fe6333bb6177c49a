// The timed start's side of the standard time: the PC moment of a set time,
// the adjustment field, when to measure again, the clock line, and the
// offset carried over a step of the PC's clock.

#include "clock/standard_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

constexpr int64_t kMs = kUnitsPerMs;
constexpr int64_t kSecond = kUnitsPerSecond;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kNow = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC

TEST(StandardTimeTest, ThePcMomentIsTheSetTimeLessTheOffsetAndTheAdvance) {
    struct Case {
        const char* why;
        int64_t offset;
        int32_t advanceMs;
        int64_t expected;  // from the set time
    };
    const Case cases[] = {
        {"no offset, no advance", 0, 0, 0},
        {"standard time 1.234 s ahead: the PC's clock gets there later", 1'234 * kMs, 0, -1'234 * kMs},
        {"standard time 0.5 s behind: the PC's clock gets there earlier", -500 * kMs, 0, 500 * kMs},
        {"80 ms early", 0, 80, -80 * kMs},
        {"a negative advance starts after", 0, -30, 30 * kMs},
        {"both", 1'234 * kMs, 80, -1'314 * kMs},
        {"the most advance and an offset of a day", -86'400 * kSecond, 10'000, 86'390 * kSecond},
    };
    for (const Case& c : cases) EXPECT_EQ(pcMoment(kNow, c.offset, c.advanceMs) - kNow, c.expected) << c.why;
}

TEST(StandardTimeTest, TheAdvanceFieldTakesAnIntegerInItsRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
        const char* why;
    };
    const Case cases[] = {
        {"80", 80, "milliseconds"},
        {"0", 0, "none"},
        {"-30", -30, "after the set time"},
        {"+30", 30, "a plus"},
        {"10000", 10'000, "the most"},
        {"-10000", -10'000, "the least"},
        {"00080", 80, "leading zeros within five digits"},
        {"-0", 0, "minus zero"},
        {"  80\t", 80, "spaces and tabs around it"},
        {"\u300080\u3000", 80, "ideographic spaces around it"},
        {"８０", 80, "full-width digits"},
        {"－３０", -30, "the full-width minus"},
        {"＋3０", 30, "the full-width plus, mixed"},
        {"", std::nullopt, "empty"},
        {"  \u3000", std::nullopt, "blanks only"},
        {"10001", std::nullopt, "one past the most"},
        {"-10001", std::nullopt, "one past the least"},
        {"99999", std::nullopt, "far out of range"},
        {"000080", std::nullopt, "six digits, overlong"},
        {"99999999999999999999", std::nullopt, "beyond any integer"},
        {"-", std::nullopt, "a sign alone"},
        {"--5", std::nullopt, "two signs"},
        {"+-5", std::nullopt, "two different signs"},
        {"- 5", std::nullopt, "a space after the sign"},
        {"8 0", std::nullopt, "a space inside"},
        {"80ms", std::nullopt, "a unit after it"},
        {"1.5", std::nullopt, "a fraction"},
        {"1。5", std::nullopt, "a fraction with the ideographic full stop"},
        {"0x10", std::nullopt, "hexadecimal"},
        {"\u221230", std::nullopt, "the mathematical minus sign is not typed by input methods"},
        {"8\xff", std::nullopt, "not UTF-8"},
        {"\xC0\xB8\xC0\xB0", std::nullopt, "80 in two-byte forms, longer than UTF-8 writes them"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseAdvanceMs(c.text), c.expected) << c.why << ": \"" << c.text << "\"";
    EXPECT_EQ(parseAdvanceMs(std::string_view("8\0", 2)), std::nullopt) << "a NUL inside is junk";
}

TEST(StandardTimeTest, ALongWaitMeasuresAgainAMinuteBeforeTheMoment) {
    struct Case {
        int64_t wait;
        std::optional<int64_t> before;  // how long before the moment
    };
    const Case cases[] = {
        {9 * kMinute, std::nullopt}, {10 * kMinute, std::nullopt}, {10 * kMinute + 1, kMinute},
        {11 * kMinute, kMinute},     {60 * kMinute, kMinute},
    };
    for (const Case& c : cases) {
        const int64_t moment = kNow + c.wait;
        const std::optional<int64_t> expected = c.before ? std::optional(moment - *c.before) : std::nullopt;
        EXPECT_EQ(remeasureAt(kNow, moment), expected) << c.wait / kSecond << " s";
    }
}

ClockReading reading(int64_t offset, int64_t bound, bool agree = true) {
    return {offset, bound, "ntp.aliyun.com", agree, kNow};
}

TEST(StandardTimeTest, TheClockLineSaysHowFarOffThePcIsAndHowSure) {
    EXPECT_EQ(kUnmeasuredLine, "时钟：本机（未对时）");
    EXPECT_EQ(kMeasuringLine, "正在对时…");
    struct Case {
        const char* why;
        ClockReading reading;
        const char* expected;
    };
    const Case cases[] = {
        {"standard time ahead", reading(12'340'000, 80'000),
         "标准时间比本机快 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com）"},
        {"standard time behind", reading(-12'340'000, 80'000),
         "标准时间比本机慢 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com）"},
        {"the offset rounded to the nearest", reading(12'345'000, 80'000),
         "标准时间比本机快 1.235 秒（误差 ±0.008 秒，ntp.aliyun.com）"},
        {"and below it", reading(-12'344'999, 80'000), "标准时间比本机慢 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com）"},
        {"the bound rounded up by a hair", reading(12'340'000, 80'001),
         "标准时间比本机快 1.234 秒（误差 ±0.009 秒，ntp.aliyun.com）"},
        {"under half a millisecond either way", reading(-4'999, 1),
         "标准时间与本机相差 0.000 秒（误差 ±0.001 秒，ntp.aliyun.com）"},
        {"a day", reading(86'400 * kSecond, 150'000),
         "标准时间比本机快 86400.000 秒（误差 ±0.015 秒，ntp.aliyun.com）"},
        {"servers that disagree", reading(12'340'000, 80'000, false),
         "标准时间比本机快 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com）\n时间服务器之间不一致，用了 ntp.aliyun.com"},
    };
    for (const Case& c : cases) EXPECT_EQ(readingLines(c.reading), c.expected) << c.why;

    ClockReading typed = reading(12'340'000, 80'000, false);
    typed.server = "ntp.ntsc.ac.cn：123";
    EXPECT_EQ(readingLines(typed), "标准时间比本机快 1.234 秒（误差 ±0.008 "
                                   "秒，ntp.ntsc.ac.cn：123）\n时间服务器之间不一致，用了 ntp.ntsc.ac.cn：123")
        << "the server as typed";

    EXPECT_EQ(failedLine(3), "对时失败：连不上时间服务器（试了 3 个）。仍按本机时钟。");
}

TEST(StandardTimeTest, AKeptReadingSaysHowOldItIs) {
    struct Case {
        int64_t age;
        const char* said;
    };
    const Case cases[] = {
        {0, "0 秒前"},
        {59 * kSecond, "59 秒前"},
        {kMinute, "1 分钟前"},
        {5 * kMinute + 59 * kSecond, "5 分钟前"},
        {59 * kMinute, "59 分钟前"},
        {60 * kMinute, "1 小时前"},
        {26 * 60 * kMinute, "26 小时前"},
        {-kMinute, "0 秒前"},  // the PC's clock set back since
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptReadingLines(reading(12'340'000, 80'000), kNow + c.age),
                  std::string("标准时间比本机快 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com，") + c.said + "）");
    }
    EXPECT_EQ(keptReadingLines(reading(12'340'000, 80'000, false), kNow + 5 * kMinute),
              "标准时间比本机快 1.234 秒（误差 ±0.008 秒，ntp.aliyun.com，5 分钟前）\n时间服务器之间不一致，用了 "
              "ntp.aliyun.com");
}

TEST(StandardTimeTest, AReadingComesFromTheChosenSampleWithItsServerAsTyped) {
    const std::vector<TimeServer> servers = {{"a.example", 123, "a.example"}, {"b.example", 4123, "b.example：4123"}};
    MeasurementResult result{ChosenSample{1, {12'340'000, 300'000, 160'000, kNow}, false},
                             2,
                             {ServerOutcome::answered, ServerOutcome::answered}};
    const std::optional<ClockReading> got = readingOf(result, servers);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->offset, 12'340'000);
    EXPECT_EQ(got->bound, 160'000);
    EXPECT_EQ(got->server, "b.example：4123");
    EXPECT_FALSE(got->serversAgree);
    EXPECT_EQ(got->measuredAt, kNow);

    result.chosen.reset();
    EXPECT_FALSE(readingOf(result, servers).has_value()) << "no server answered";
}

TEST(StandardTimeTest, CounterTicksBecomeUnitsWithoutOverflow) {
    struct Case {
        const char* why;
        int64_t ticks, frequency, units;
    };
    const Case cases[] = {
        {"a second at 10 MHz", 10'000'000, 10'000'000, kSecond},
        {"a second at the ACPI timer's 3.579545 MHz", 3'579'545, 3'579'545, kSecond},
        {"a tick at 3.579545 MHz, truncated", 1, 3'579'545, 2},
        {"half a second at 2.593993 GHz", 1'296'996'500, 2'593'993'000, 5'000'000},
        {"a day at 2.593993 GHz", 86'400 * int64_t{2'593'993'000}, 2'593'993'000, 86'400 * kSecond},
        {"backwards", -3'579'545, 3'579'545, -kSecond},
        {"the longest span at 10 MHz", INT64_MAX, 10'000'000, INT64_MAX},
        {"the longest span at 1 Hz saturates", INT64_MAX, 1, INT64_MAX},
        {"and backwards", INT64_MIN, 1, INT64_MIN},
        {"the longest span at the fastest counter", INT64_MAX, INT64_MAX / kSecond,
         INT64_MAX / (INT64_MAX / kSecond) * kSecond +
             INT64_MAX % (INT64_MAX / kSecond) * kSecond / (INT64_MAX / kSecond)},
        {"a frequency past any counter's is taken as the most", INT64_MAX, INT64_MAX,
         INT64_MAX / (INT64_MAX / kSecond) * kSecond +
             INT64_MAX % (INT64_MAX / kSecond) * kSecond / (INT64_MAX / kSecond)},
        {"no frequency is taken as 1 Hz", 3, 0, 3 * kSecond},
    };
    for (const Case& c : cases) EXPECT_EQ(counterSpan(c.ticks, c.frequency), c.units) << c.why;
}

// The offset was measured at t0; by t1 the counter says 10 minutes passed.
TEST(StandardTimeTest, AStepOfThePcsClockIsTakenOutOfTheOffset) {
    constexpr int64_t kFrequency = 3'579'545;
    const int64_t c0 = 987'654'321;
    const int64_t c1 = c0 + 600 * kFrequency;
    const int64_t t0 = kNow;
    struct Case {
        const char* why;
        int64_t t1;
        int64_t offset;  // after, for 1.234 s before
    };
    const Case cases[] = {
        {"no step: the offset stays", t0 + 10 * kMinute, 1'234 * kMs},
        {"set 1.234 s ahead: now right", t0 + 10 * kMinute + 1'234 * kMs, 0},
        {"set 3 s back", t0 + 10 * kMinute - 3 * kSecond, 4'234 * kMs},
        {"set a day ahead", t0 + 10 * kMinute + 86'400 * kSecond, 1'234 * kMs - 86'400 * kSecond},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offsetAfterClockStep(1'234 * kMs, t0, c0, c.t1, c1, kFrequency), c.offset) << c.why;
    }
    EXPECT_EQ(offsetAfterClockStep(0, kNow, INT64_MAX, kNow + kSecond, INT64_MIN + 9'999'999, 10'000'000), 0)
        << "a counter that wraps past its end still counts the second";
}

}  // namespace
