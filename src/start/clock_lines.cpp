/*
 * Builds the clock line's texts from readings, measurement results and server field errors.
 * Offsets and bounds come in system-time units, are turned to whole milliseconds, and are printed
 * as seconds with three decimals by seconds. Ages go through ageText and server names through
 * joined.
 */
#include "start/clock_lines.h"

#include <algorithm>
#include <cstdio>

#include "core/time_units.h"

namespace {

constexpr int64_t kMinute = 60 * kUnitsPerSecond;

// "1.234": a count of milliseconds as seconds.
std::string seconds(int64_t ms) {
    // Callers pass only non-negative counts, so no sign comes between the parts: 1234 gives
    // "1.234" and 8 gives "0.008".
    char text[32];
    std::snprintf(text, sizeof(text), "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

// "3 分钟前", "5 小时前"; seconds under a minute, which the line never shows.
std::string ageText(int64_t units) {
    // A negative age counts as 0, and each unit is floored, so 3599 s gives 59 分钟前.
    const int64_t s = std::max<int64_t>(0, units) / kUnitsPerSecond;
    if (s < 60) return std::to_string(s) + " 秒前";
    if (s < 3600) return std::to_string(s / 60) + " 分钟前";
    return std::to_string(s / 3600) + " 小时前";
}

std::string joined(const std::vector<std::string>& names, std::string_view separator) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : std::string(separator)) + name;
    return text;
}

}  // namespace

std::string readingLine(const ClockReading& reading, int64_t age) {
    // The magnitude is taken unsigned so that the most negative offset has one too; half a
    // millisecond is added before dividing, which rounds to the nearest.
    const uint64_t magnitude =
        reading.offset < 0 ? 0 - static_cast<uint64_t>(reading.offset) : static_cast<uint64_t>(reading.offset);
    const auto offsetMs = static_cast<int64_t>((magnitude + kTimeUnitsPerMs / 2) / kTimeUnitsPerMs);
    // A bound rounded to the nearest could claim less error than there is.
    const int64_t bound = std::max<int64_t>(0, boundAtAge(reading, age));
    // With 100 ns units, a bound of 80,001 units gives 9 ms, not 8.
    const int64_t boundMs = bound / kTimeUnitsPerMs + (bound % kTimeUnitsPerMs != 0 ? 1 : 0);
    // 相差 follows the rounded offset while 快 and 慢 follow the raw sign, so an offset under half a
    // millisecond reads 相差 0.000.
    const std::string comparison = offsetMs == 0        ? "标准时间与本机相差 "
                                   : reading.offset > 0 ? "标准时间比本机快 "
                                                        : "标准时间比本机慢 ";
    const std::string old = age >= kMinute ? ageText(age) + "，" : "";
    return comparison + seconds(offsetMs) + " 秒（误差 ±" + seconds(boundMs) + " 秒，" + old + reading.server + "）";
}

std::string leftOutLine(const ClockReading& reading) {
    if (reading.leftOut.empty()) return {};
    return "时间服务器之间不一致，没有用：" + joined(reading.leftOut, "、");
}

std::string failureReason(const MeasurementResult& result, const std::vector<TimeServer>& servers) {
    const ServerSelection& selection = result.selection;
    // Every verdict but noMajority is told as no server reached, with the count tried.
    if (selection.verdict != ServerSelection::Verdict::noMajority) return unreachedReason(result.tried);
    if (selection.answered == 2) {
        std::vector<std::string> both;
        // Indices past the server list are skipped.
        for (const size_t server : selection.leftOut) {
            if (server < servers.size()) both.push_back(servers[server].typed);
        }
        return "两个时间服务器不一致（" + joined(both, " 和 ") + "）";
    }
    return std::to_string(selection.answered) + " 个时间服务器之间不一致，没有一致的多数";
}

std::string unreachedReason(size_t tried) { return "连不上时间服务器（试了 " + std::to_string(tried) + " 个）"; }

std::string failedLine(std::string_view reason) { return "对时失败：" + std::string(reason) + "。仍按本机时钟。"; }

std::string keptAfterFailureLine(std::string_view reason) {
    return "对时失败：" + std::string(reason) + "。仍用上次的结果。";
}

std::string pacedLine(int64_t wait) {
    // Rounded up and at least 1: a wait of 14.2 s shows 15, and one of 0 shows 1.
    const int64_t s = std::max<int64_t>(1, wait / kUnitsPerSecond + (wait % kUnitsPerSecond > 0 ? 1 : 0));
    return "刚对过时，" + std::to_string(s) + " 秒后才能再对时";
}

std::string serverFieldMessage(const ServerFieldError& error) {
    switch (error.kind) {
        case ServerFieldError::Kind::empty:
            return "请填写时间服务器，例如 ntp.aliyun.com";
        case ServerFieldError::Kind::malformed:
            return "时间服务器地址有误：" + error.entry;
        case ServerFieldError::Kind::tooMany:
            return "时间服务器最多 " + std::to_string(kMostTimeServers) + " 个，现在有 " + std::to_string(error.count) +
                   " 个";
    }
    return {};
}
