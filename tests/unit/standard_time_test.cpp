// The timed start's side of the standard time: the PC moment of a set time,
// the adjustment field, when to measure again before the moment, the
// reading a measurement gives and its age, the clock line and the reading
// carried over a step of the PC's clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "start/advance_field.h"
#include "start/clock_lines.h"
#include "start/clock_reading.h"
#include "start/standard_moment.h"

namespace {

constexpr int64_t kMs = 10'000;
constexpr int64_t kSecond = 1000 * kMs;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kNow = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC
// Three servers as the field names them, the second typed with a full-width colon.
const std::vector<TimeServer> kServers = {
    {"a.example", 123, "a.example"}, {"b.example", 4123, "b.example：4123"}, {"c.example", 123, "c.example"}};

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

// Measured again 10 s before the moment whenever the reading would be more
// than a minute old at the moment, whatever the wait's length and whether it
// was read before 开始 or during the wait; at once when the moment is nearer
// than that.
TEST(StandardTimeTest, TheReadingIsMeasuredAgainBeforeTheMomentWhenItWouldBeOld) {
    struct Case {
        const char* why;
        int64_t wait;                   // from 开始 to the moment
        int64_t readAt;                 // when the reading's sample was taken, from 开始 (below 0: before it)
        std::optional<int64_t> before;  // how long before the moment, or nothing
        int64_t asked = 0;              // when it is asked, from 开始: at 开始, or at the reading
    };
    const Case cases[] = {
        {"10 s, read just before 开始: 11 s old at the moment", 10 * kSecond, -kSecond, std::nullopt},
        {"10 s, read 55 s before 开始: 65 s old, at once", 10 * kSecond, -55 * kSecond, 10 * kSecond},
        {"10 s, read 50 s before: exactly a minute is not more", 10 * kSecond, -50 * kSecond, std::nullopt},
        {"10 s, read 50 s and a unit before: more", 10 * kSecond, -50 * kSecond - 1, 10 * kSecond},
        {"10 s, read during the wait", 10 * kSecond, 3 * kSecond, std::nullopt, 3 * kSecond},
        {"2 min, read at 开始", 2 * kMinute, 0, 10 * kSecond},
        {"2 min, read 5 min before 开始", 2 * kMinute, -5 * kMinute, 10 * kSecond},
        {"2 min, read during the wait, 30 s before the moment", 2 * kMinute, 90 * kSecond, std::nullopt, 90 * kSecond},
        {"2 min, read during the wait, 61 s before the moment", 2 * kMinute, 59 * kSecond, 10 * kSecond, 59 * kSecond},
        {"3 h, read at 开始", 3 * 60 * kMinute, 0, 10 * kSecond},
        {"3 h, read during the wait, an hour before the moment", 3 * 60 * kMinute, 2 * 60 * kMinute, 10 * kSecond,
         2 * 60 * kMinute},
        {"3 h, read during the wait, 20 s before the moment", 3 * 60 * kMinute, 3 * 60 * kMinute - 20 * kSecond,
         std::nullopt, 3 * 60 * kMinute - 20 * kSecond},
        {"3 h, read during the wait, 5 s before: measured at once", 3 * 60 * kMinute,
         3 * 60 * kMinute - 5 * kSecond - 3 * kMinute, 5 * kSecond, 3 * 60 * kMinute - 5 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int64_t moment = kNow + c.wait;
        const int64_t now = kNow + c.asked;
        const std::optional<int64_t> expected =
            c.before ? std::optional(std::max(now, moment - *c.before)) : std::nullopt;
        EXPECT_EQ(remeasureAt(now - (kNow + c.readAt), now, moment), expected);
    }
    EXPECT_EQ(remeasureAt(INT64_MAX, kNow, kNow + kMinute), kNow + kMinute - kRemeasureLead)
        << "an age off a broken counter";
}

ClockReading reading(int64_t offset, int64_t bound, std::vector<std::string> leftOut = {}) {
    return {offset, bound, "ntp.aliyun.com", std::move(leftOut), kNow, 0};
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
        {"the most negative offset", reading(INT64_MIN, 150'000),
         "标准时间比本机慢 922337203685.478 秒（误差 ±0.015 秒，ntp.aliyun.com）"},
    };
    for (const Case& c : cases) EXPECT_EQ(readingLine(c.reading, 0), c.expected) << c.why;

    ClockReading typed = reading(12'340'000, 80'000);
    typed.server = "ntp.ntsc.ac.cn：123";
    EXPECT_EQ(readingLine(typed, 0), "标准时间比本机快 1.234 秒（误差 ±0.008 秒，ntp.ntsc.ac.cn：123）")
        << "the server as typed";
}

// The bound shown is the one that holds when it is shown: it grows by 0.1 ms
// a second of the reading's age, and from a minute on the line says the age.
TEST(StandardTimeTest, TheLineShowsTheBoundGrownWithTheReadingsAgeAndTheAge) {
    struct Case {
        int64_t age;
        const char* said;
    };
    const Case cases[] = {
        {0, "误差 ±0.008 秒，ntp.aliyun.com）"},
        {10 * kSecond, "误差 ±0.009 秒，ntp.aliyun.com）"},
        {59 * kSecond, "误差 ±0.014 秒，ntp.aliyun.com）"},
        {kMinute, "误差 ±0.014 秒，1 分钟前，ntp.aliyun.com）"},
        {3 * kMinute, "误差 ±0.026 秒，3 分钟前，ntp.aliyun.com）"},
        {5 * kMinute + 59 * kSecond, "误差 ±0.044 秒，5 分钟前，ntp.aliyun.com）"},
        {60 * kMinute, "误差 ±0.368 秒，1 小时前，ntp.aliyun.com）"},
        {26 * 60 * kMinute, "误差 ±9.368 秒，26 小时前，ntp.aliyun.com）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readingLine(reading(12'340'000, 80'000), c.age), std::string("标准时间比本机快 1.234 秒（") + c.said)
            << c.age / kSecond << " s";
    }
}

TEST(StandardTimeTest, TheOtherLinesSayWhatWasLeftOutWhatFailedAndWhatWaits) {
    EXPECT_EQ(leftOutLine(reading(0, 1)), "");
    EXPECT_EQ(leftOutLine(reading(0, 1, {"ntp.tencent.com"})), "时间服务器之间不一致，没有用：ntp.tencent.com");
    EXPECT_EQ(leftOutLine(reading(0, 1, {"a.example", "b.example:4123"})),
              "时间服务器之间不一致，没有用：a.example、b.example:4123");

    EXPECT_EQ(failedLine(unreachedReason(3)), "对时失败：连不上时间服务器（试了 3 个）。仍按本机时钟。");
    EXPECT_EQ(keptAfterFailureLine(unreachedReason(3)), "对时失败：连不上时间服务器（试了 3 个）。仍用上次的结果。");

    MeasurementResult two;
    two.tried = 3;
    two.selection.verdict = ServerSelection::Verdict::noMajority;
    two.selection.answered = 2;
    two.selection.leftOut = {0, 1};
    EXPECT_EQ(failedLine(failureReason(two, kServers)),
              "对时失败：两个时间服务器不一致（a.example 和 b.example：4123）。仍按本机时钟。");
    MeasurementResult three = two;
    three.selection.answered = 3;
    three.selection.leftOut = {0, 1, 2};
    EXPECT_EQ(failedLine(failureReason(three, kServers)),
              "对时失败：3 个时间服务器之间不一致，没有一致的多数。仍按本机时钟。");
    MeasurementResult none;
    none.tried = 2;
    EXPECT_EQ(failureReason(none, kServers), "连不上时间服务器（试了 2 个）");

    EXPECT_EQ(pacedLine(15 * kSecond), "刚对过时，15 秒后才能再对时");
    EXPECT_EQ(pacedLine(14 * kSecond + 1), "刚对过时，15 秒后才能再对时") << "the seconds rounded up";
    EXPECT_EQ(pacedLine(1), "刚对过时，1 秒后才能再对时");
}

TEST(StandardTimeTest, EachServerFieldErrorHasALineForTheDialog) {
    using Kind = ServerFieldError::Kind;
    EXPECT_EQ(serverFieldMessage({Kind::malformed, "ntp.aliyun.com:0"}), "时间服务器地址有误：ntp.aliyun.com:0");
    EXPECT_EQ(serverFieldMessage({Kind::empty, ""}), "请填写时间服务器，例如 ntp.aliyun.com");
    EXPECT_EQ(serverFieldMessage({Kind::tooMany, "", 9}), "时间服务器最多 8 个，现在有 9 个");
}

// The majority's offset and bound, named by its narrowest server as typed,
// the servers it left out as typed, and the counter at its sample's time:
// the time the measurement took to end is the reading's age already.
TEST(StandardTimeTest, AReadingComesFromTheMajorityWithItsServersAsTyped) {
    MeasurementResult result;
    result.tried = 3;
    result.selection.verdict = ServerSelection::Verdict::majority;
    result.selection.answered = 3;
    result.selection.offset = 12'340'000;
    result.selection.bound = 160'000;
    result.selection.at = kNow;
    result.selection.majority = {1, 2};
    result.selection.leftOut = {0};
    result.selection.named = 1;
    const int64_t frequency = 3'579'545;
    const int64_t counter = 987'654'321;
    const std::optional<ClockReading> got = readingOf(result, kServers, kNow + 2 * kSecond, counter, frequency);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got,
              (ClockReading{12'340'000, 160'000, "b.example：4123", {"a.example"}, kNow, counter - 2 * frequency}));
    EXPECT_EQ(readingAge(*got, counter, frequency), 2 * kSecond);
    EXPECT_EQ(readingAge(*got, counter + 60 * frequency, frequency), 62 * kSecond);
    EXPECT_EQ(boundAtAge(*got, 62 * kSecond), 160'000 + 62'000) << "6.2 ms more";
    EXPECT_EQ(readingAge(*got, counter - 10 * frequency, frequency), 0) << "never below zero";

    result.selection.verdict = ServerSelection::Verdict::noMajority;
    EXPECT_FALSE(readingOf(result, kServers, kNow, counter, frequency).has_value()) << "no majority, no reading";
    result.selection.verdict = ServerSelection::Verdict::nobodyAnswered;
    EXPECT_FALSE(readingOf(result, kServers, kNow, counter, frequency).has_value()) << "no server answered";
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

TEST(StandardTimeTest, UnitsBecomeCounterTicksWithoutOverflow) {
    struct Case {
        const char* why;
        int64_t units, frequency, ticks;
    };
    const Case cases[] = {
        {"a second at 10 MHz", kSecond, 10'000'000, 10'000'000},
        {"a second at the ACPI timer's 3.579545 MHz", kSecond, 3'579'545, 3'579'545},
        {"half a tick, truncated", 14, 3'579'545, 5},
        {"backwards", -kSecond, 3'579'545, -3'579'545},
        {"the longest span at the fastest counter saturates", INT64_MAX, INT64_MAX, INT64_MAX},
        {"and backwards", INT64_MIN, INT64_MAX, INT64_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(counterTicks(c.units, c.frequency), c.ticks) << c.why;
}

// The reading was taken at t0; by t1 the counter says 10 minutes passed.
// The offset loses the step, and the reading's time moves with the PC's
// clock, so that it is still 10 minutes old, its bound grown as much.
TEST(StandardTimeTest, AStepOfThePcsClockIsTakenOutOfTheReading) {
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
        SCOPED_TRACE(c.why);
        const ClockReading before{1'234 * kMs, 80'000, "ntp.aliyun.com", {}, t0, c0};
        const ClockReading after = carriedOverStep(before, c.t1, c1, kFrequency);
        EXPECT_EQ(after.offset, c.offset);
        EXPECT_EQ(after.at - t0, c.t1 - t0 - 10 * kMinute) << "the sample's time moved by the step";
        EXPECT_EQ(readingAge(after, c1, kFrequency), 10 * kMinute) << "as old as before";
        EXPECT_EQ(after.bound, before.bound);
    }
    EXPECT_EQ(clockStep(kNow, INT64_MAX, kNow + kSecond, INT64_MIN + 9'999'999, 10'000'000), 0)
        << "a counter that wraps past its end still counts the second";
}

}  // namespace
