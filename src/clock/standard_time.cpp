#include "clock/standard_time.h"

#include <algorithm>
#include <cstdio>

#include "clock/typed_text.h"

namespace {

constexpr int64_t kMinute = 60 * kUnitsPerSecond;
constexpr int64_t kLongWait = 10 * kMinute;
constexpr int64_t kRemeasureAhead = kMinute;

int64_t wrappingSub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// "1.234": a count of milliseconds as seconds.
std::string seconds(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

std::string age(int64_t units) {
    const int64_t s = std::max<int64_t>(0, units) / kUnitsPerSecond;
    if (s < 60) return std::to_string(s) + " 秒前";
    if (s < 3600) return std::to_string(s / 60) + " 分钟前";
    return std::to_string(s / 3600) + " 小时前";
}

// The lines with `extra` (", 5 分钟前") inside the bracket after the server.
std::string lines(const ClockReading& reading, const std::string& extra) {
    const int64_t magnitude = reading.offset < 0 ? -reading.offset : reading.offset;
    const int64_t offsetMs = (magnitude + kUnitsPerMs / 2) / kUnitsPerMs;
    // A bound rounded to the nearest could claim less error than there is.
    const int64_t boundMs = (std::max<int64_t>(0, reading.bound) + kUnitsPerMs - 1) / kUnitsPerMs;
    const std::string comparison = offsetMs == 0        ? "标准时间与本机相差 "
                                   : reading.offset > 0 ? "标准时间比本机快 "
                                                        : "标准时间比本机慢 ";
    std::string text =
        comparison + seconds(offsetMs) + " 秒（误差 ±" + seconds(boundMs) + " 秒，" + reading.server + extra + "）";
    if (!reading.serversAgree) text += "\n时间服务器之间不一致，用了 " + reading.server;
    return text;
}

}  // namespace

int64_t pcMoment(int64_t setTime, int64_t offset, int32_t advanceMs) {
    return setTime - offset - int64_t{advanceMs} * kUnitsPerMs;
}

std::optional<int32_t> parseAdvanceMs(std::string_view utf8) {
    std::string text;
    for (size_t at = 0; at < utf8.size();) {
        const CodePoint c = codePointAt(utf8, at);
        if (c.point == kNotUtf8) return std::nullopt;
        text += isBlank(c.point) ? ' ' : asciiOf(c.point);
        at += c.length;
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string_view number = std::string_view(text).substr(first, text.find_last_not_of(' ') + 1 - first);
    const bool negative = number.front() == '-';
    const std::string_view digits = number.front() == '-' || number.front() == '+' ? number.substr(1) : number;
    // Five digits hold the range; more could only be leading zeros, or overflow.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMostAdvanceMs) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int64_t> remeasureAt(int64_t waitStartedAt, int64_t moment) {
    if (moment - waitStartedAt <= kLongWait) return std::nullopt;
    return moment - kRemeasureAhead;
}

std::optional<ClockReading> readingOf(const MeasurementResult& result, const std::vector<TimeServer>& servers) {
    if (!result.chosen || result.chosen->server >= servers.size()) return std::nullopt;
    const ClockSample& sample = result.chosen->sample;
    return ClockReading{sample.offset, sample.bound, servers[result.chosen->server].typed, result.chosen->serversAgree,
                        sample.at};
}

std::string readingLines(const ClockReading& reading) { return lines(reading, ""); }

std::string keptReadingLines(const ClockReading& reading, int64_t now) {
    return lines(reading, "，" + age(wrappingSub(now, reading.measuredAt)));
}

std::string failedLine(size_t tried) {
    return "对时失败：连不上时间服务器（试了 " + std::to_string(tried) + " 个）。仍按本机时钟。";
}

int64_t counterSpan(int64_t ticks, int64_t frequency) {
    constexpr int64_t kMostFrequency = INT64_MAX / kUnitsPerSecond;
    frequency = std::clamp<int64_t>(frequency, 1, kMostFrequency);
    const int64_t whole = ticks / frequency;
    const int64_t rest = ticks % frequency;  // |rest| < frequency: times 10^7 it fits
    constexpr int64_t kMostWhole = INT64_MAX / kUnitsPerSecond - 1;
    if (whole > kMostWhole) return INT64_MAX;
    if (whole < -kMostWhole) return INT64_MIN;
    return whole * kUnitsPerSecond + rest * kUnitsPerSecond / frequency;
}

int64_t offsetAfterClockStep(int64_t offset, int64_t t0, int64_t c0, int64_t t1, int64_t c1, int64_t frequency) {
    const int64_t passed = counterSpan(wrappingSub(c1, c0), frequency);
    const int64_t step = wrappingSub(wrappingSub(t1, t0), passed);
    return wrappingSub(offset, step);
}
