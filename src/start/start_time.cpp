/*
 * Reads and writes the time field's text and finds the moment a time of day names. The UTF-8 text
 * is turned into code points, mapped to ASCII time characters, and read as hours, minutes and an
 * optional second and fraction. nextOccurrence turns the result into a system time through the
 * platform's local-time conversion, today or tomorrow. The line builders combine that moment with
 * the formatters for what the dialog shows.
 */
#include "start/start_time.h"

#include <cstdio>
#include <vector>

#include "core/civil_date.h"
#include "core/time_units.h"
#include "core/typed_text.h"

namespace {

// The code points of a UTF-8 text; nothing if it is not well formed.
std::optional<std::vector<char32_t>> codePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const CodePoint c = codePointAt(utf8, i);
        if (c.point == kNotUtf8) return std::nullopt;
        points.push_back(c.point);
        i += c.length;
    }
    return points;
}

// The ASCII character a code point of a time stands for; 0 for any other.
char timeCharacter(char32_t c) {
    if ((c >= U'0' && c <= U'9') || c == U':' || c == U'.') return static_cast<char>(c);
    // Full-width digits map by their offset from U+FF10, so U+FF13 gives '3'.
    if (c >= U'\uFF10' && c <= U'\uFF19') return static_cast<char>('0' + (c - U'\uFF10'));
    if (c == U'\uFF1A') return ':';  // ：
    if (c == U'\u3002') return '.';  // 。
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `count` digits at `at` as a number, advancing `at`; nothing if they are not all digits.
std::optional<int32_t> digits(const std::string& text, size_t& at, size_t count) {
    // Too few characters left gives nothing, and `at` is left where it was.
    if (at + count > text.size()) return std::nullopt;
    int32_t value = 0;
    for (size_t k = 0; k < count; ++k) {
        if (!isDigit(text[at + k])) return std::nullopt;
        value = value * 10 + (text[at + k] - '0');
    }
    at += count;
    return value;
}

std::string twoDigits(int64_t value) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02d", static_cast<int>(value));
    return text;
}

platform::LocalTime atTimeOfDay(int32_t year, int32_t month, int32_t day, int32_t timeOfDay) {
    // Splits milliseconds since midnight into fields; for example 53'999'800 gives 14:59:59.800.
    return {year, month, day, timeOfDay / 3'600'000, timeOfDay / 60'000 % 60, timeOfDay / 1000 % 60, timeOfDay % 1000};
}

}  // namespace

std::optional<int32_t> parseTimeOfDay(std::string_view utf8) {
    const std::optional<std::vector<char32_t>> points = codePoints(utf8);
    if (!points) return std::nullopt;
    size_t first = 0, last = points->size();
    while (first < last && isBlank((*points)[first])) ++first;
    while (last > first && isBlank((*points)[last - 1])) --last;
    std::string text;
    for (size_t i = first; i < last; ++i) {
        const char c = timeCharacter((*points)[i]);
        if (c == 0) return std::nullopt;
        text += c;
    }

    size_t at = 0;
    // The hour takes two digits only when the second character is a digit. "9:05" reads 9, and
    // "15:00" reads 15. "123:00" reads 12 and then fails, because no colon follows.
    const size_t hourDigits = text.size() > 1 && isDigit(text[1]) ? 2 : 1;
    const std::optional<int32_t> hour = digits(text, at, hourDigits);
    if (!hour || *hour > 23 || at >= text.size() || text[at++] != ':') return std::nullopt;
    const std::optional<int32_t> minute = digits(text, at, 2);
    if (!minute || *minute > 59) return std::nullopt;
    int32_t second = 0, millisecond = 0;
    if (at < text.size()) {
        if (text[at++] != ':') return std::nullopt;
        const std::optional<int32_t> read = digits(text, at, 2);
        if (!read || *read > 59) return std::nullopt;
        second = *read;
        if (at < text.size()) {
            if (text[at++] != '.') return std::nullopt;
            // The fraction is all that is left, one to three digits, scaled to milliseconds. ".8",
            // ".80" and ".800" all give 800.
            const size_t fraction = text.size() - at;
            if (fraction < 1 || fraction > 3) return std::nullopt;
            const std::optional<int32_t> value = digits(text, at, fraction);
            if (!value) return std::nullopt;
            millisecond = *value * (fraction == 1 ? 100 : fraction == 2 ? 10 : 1);
        }
    }
    // For 14:59:59.8 this gives ((14*60+59)*60+59)*1000+800 = 53'999'800.
    return ((*hour * 60 + *minute) * 60 + second) * 1000 + millisecond;
}

std::string formatTimeOfDay(int32_t timeOfDay, int fractionDigits) {
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "%02d:%02d:%02d.%03d", static_cast<int>(timeOfDay / 3'600'000),
                                     static_cast<int>(timeOfDay / 60'000 % 60), static_cast<int>(timeOfDay / 1000 % 60),
                                     static_cast<int>(timeOfDay % 1000));
    // The fraction truncated to its first digits; none, and no dot, for 0.
    const int digits = fractionDigits < 0 ? 0 : fractionDigits > 3 ? 3 : fractionDigits;
    // For an hour below 100 the full text is 12 characters. One digit keeps 10 of them
    // ("15:00:00.0"), and none keeps 8, dropping the dot too.
    return std::string(text, static_cast<size_t>(length - 3 + digits - (digits == 0 ? 1 : 0)));
}

std::string formatHourMinute(int32_t timeOfDay) {
    return twoDigits(timeOfDay / 3'600'000) + ":" + twoDigits(timeOfDay / 60'000 % 60);
}

std::string formatTimeLeft(int64_t units) {
    // Whole tenths of a second, truncated, with anything not above zero as zero. 617 tenths give
    // tenth 7, seconds 1 and minutes 1, so "1 分 01.7 秒".
    const int64_t tenths = units > 0 ? units / (100 * kTimeUnitsPerMs) : 0;
    const auto tenth = static_cast<int>(tenths % 10), seconds = static_cast<int>(tenths / 10 % 60),
               minutes = static_cast<int>(tenths / 600 % 60);
    const auto hours = static_cast<long long>(tenths / 36'000);
    char text[64];
    // The largest nonzero unit picks the form. Hours bring the minutes with them even when those
    // are zero.
    if (hours > 0) {
        std::snprintf(text, sizeof(text), "%lld 小时 %02d 分 %02d.%d 秒", hours, minutes, seconds, tenth);
    } else if (minutes > 0) {
        std::snprintf(text, sizeof(text), "%d 分 %02d.%d 秒", minutes, seconds, tenth);
    } else {
        std::snprintf(text, sizeof(text), "%d.%d 秒", seconds, tenth);
    }
    return text;
}

int32_t timeOfDayOf(const platform::LocalTime& local) {
    return ((local.hour * 60 + local.minute) * 60 + local.second) * 1000 + local.millisecond;
}

int32_t localTimeOfDay(int64_t systemTime) { return timeOfDayOf(platform::localTimeOf(systemTime)); }

int32_t initialStartTime(int32_t now) {
    constexpr int32_t kMinute = 60'000, kLeast = 10'000;
    const int32_t next = (now / kMinute + 1) * kMinute;
    // Now at 14:59:55.000 (53'995'000) gives next 54'000'000, only 5 s away. That is under ten
    // seconds, so 15:01 is taken. The modulo makes 23:59:55 give 00:01.
    return (next - now >= kLeast ? next : next + kMinute) % kMsPerDay;
}

std::optional<StartMoment> nextOccurrence(int32_t timeOfDay, int64_t now) {
    const platform::LocalTime today = platform::localTimeOf(now);
    const std::optional<int64_t> dueToday =
        platform::systemTimeOf(atTimeOfDay(today.year, today.month, today.day, timeOfDay));
    // Today's occurrence counts only when the conversion gives one and it is strictly after now.
    if (dueToday && *dueToday > now) return StartMoment{*dueToday, false};
    // Stepping by day count rolls over month and year ends.
    const CivilDate tomorrow = civilFromDays(daysFromCivil({today.year, today.month, today.day}) + 1);
    const std::optional<int64_t> dueTomorrow =
        platform::systemTimeOf(atTimeOfDay(tomorrow.year, tomorrow.month, tomorrow.day, timeOfDay));
    // Nothing when tomorrow's conversion also fails or is still not after now.
    if (!dueTomorrow || *dueTomorrow <= now) return std::nullopt;
    return StartMoment{*dueTomorrow, true};
}

std::string nowLine(int64_t now) { return "现在 " + formatTimeOfDay(localTimeOfDay(now), 1); }

std::string plannedLine(std::string_view fieldUtf8, int64_t now) {
    const std::optional<int32_t> timeOfDay = parseTimeOfDay(fieldUtf8);
    // The moment is looked for only when the text is a time.
    const std::optional<StartMoment> moment = timeOfDay ? nextOccurrence(*timeOfDay, now) : std::nullopt;
    if (!moment) return "请输入时间，例如 15:00 或 14:59:59.800";
    // The typed time of day is shown as typed, not read back from the converted moment.
    return std::string(moment->tomorrow ? "明天 " : "今天 ") + formatTimeOfDay(*timeOfDay, 3) + " 开始，还有 " +
           formatTimeLeft(moment->due - now);
}

std::string countdownLine(int64_t due, int64_t now) {
    // The due moment is turned back into a local time of day for display.
    return "将于 " + formatTimeOfDay(localTimeOfDay(due), 3) + " 开始点击，还有 " + formatTimeLeft(due - now);
}

std::string refreshCountdownLine(int64_t due, int64_t now) {
    return "将于 " + formatTimeOfDay(localTimeOfDay(due), 3) + " 刷新页面，还有 " + formatTimeLeft(due - now);
}
