#pragma once
// What the timed start makes of the standard time: the PC moment of a time
// set in standard time, the adjustment field, when to measure again during
// a long wait, the clock line's texts, and the offset carried over a step of
// the PC's clock. Times are system times (100 ns units since 1601); an
// offset is standard time minus the PC's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/measurement.h"
#include "clock/time_servers.h"

inline constexpr int64_t kUnitsPerMs = 10'000;
inline constexpr int32_t kMostAdvanceMs = 10'000;

// When the PC's clock reads `setTime` less the offset, standard time reads
// `setTime`; the run starts `advanceMs` before that (after, when negative).
int64_t pcMoment(int64_t setTime, int64_t offset, int32_t advanceMs);

// The 提前（毫秒） field, UTF-8: an optional sign and at most five digits,
// -10000 to 10000, blanks (spaces, tabs, ideographic spaces) around it.
// Full-width digits and signs (１, －, ＋) count as ASCII. Nothing for any
// other text, the empty one included.
std::optional<int32_t> parseAdvanceMs(std::string_view utf8);

// During a wait longer than 10 minutes the PC's clock may drift or be set
// by Windows, so the offset is measured again a minute before the moment;
// nothing for a shorter wait.
std::optional<int64_t> remeasureAt(int64_t waitStartedAt, int64_t moment);

// The last measurement that gave a time, as the clock line shows it.
struct ClockReading {
    int64_t offset;
    int64_t bound;
    std::string server;  // as typed in the field
    bool serversAgree;
    int64_t measuredAt;  // the PC's time of its sample
};

// The reading a measurement gave, with its server as typed; nothing if no
// server answered.
std::optional<ClockReading> readingOf(const MeasurementResult& result, const std::vector<TimeServer>& servers);

inline constexpr std::string_view kUnmeasuredLine = "时钟：本机（未对时）";
inline constexpr std::string_view kMeasuringLine = "正在对时…";

// The clock line for a reading: "标准时间比本机快 1.234 秒（误差 ±0.008 秒，
// ntp.aliyun.com）", 慢 when standard time is behind the PC, "标准时间与本机相差
// 0.000 秒（…）" when the offset rounds to no millisecond. The offset is
// rounded to the millisecond; the bound is rounded up, so that it still
// bounds. When the servers disagreed, a second line follows after "\n":
// "时间服务器之间不一致，用了 ntp.aliyun.com".
std::string readingLines(const ClockReading& reading);

// The same for a reading kept after a later measurement failed, its age at
// `now` before the closing bracket: "…，ntp.aliyun.com，5 分钟前）". The age
// is in whole seconds under a minute, whole minutes under an hour, whole
// hours beyond.
std::string keptReadingLines(const ClockReading& reading, int64_t now);

// "对时失败：连不上时间服务器（试了 3 个）。仍按本机时钟。"
std::string failedLine(size_t tried);

// Performance counter ticks as units, truncated toward zero. It cannot
// overflow: the whole seconds and the remainder are scaled apart, a span
// past the ±29'000 years the units hold saturates, and a frequency is taken
// as 1 to 922 GHz (any counter's; a rate outside has no meaning).
int64_t counterSpan(int64_t ticks, int64_t frequency);

// The offset measured at PC time t0, when the counter read c0, carried to
// PC time t1 and counter c1: the PC's clock moved by (t1 - t0) while the
// counter, which Windows never sets, saw the time that passed; the
// difference is a step of the PC's clock, which the offset loses. Arithmetic
// modulo 2^64, so that no input is undefined.
int64_t offsetAfterClockStep(int64_t offset, int64_t t0, int64_t c0, int64_t t1, int64_t c1, int64_t frequency);
