#pragma once
// The clock time a timed run starts at: the time field's text read and
// written, the moment it names, and the lines that show the clock and the
// time left. Times of day are local milliseconds since midnight; moments are
// system times (UTC, 100 ns units, as platform::systemTime reads them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clocks_timers.h"

inline constexpr int32_t kMsPerDay = 86'400'000;

// 24-hour "H:MM", "H:MM:SS" or "H:MM:SS.f" with one to three digits of
// fraction, in UTF-8. Full-width digits, the full-width colon "：" and the
// ideographic full stop "。" (what Chinese input methods type) count as
// their ASCII forms; spaces (also the ideographic space) around the time are
// ignored. Nothing for any other text.
std::optional<int32_t> parseTimeOfDay(std::string_view utf8);

// "15:00:00.000" with `fractionDigits` (0 to 3) digits of the second,
// truncated; "15:00:00" with none.
std::string formatTimeOfDay(int32_t timeOfDay, int fractionDigits);
// The time field's own form: "15:01".
std::string formatHourMinute(int32_t timeOfDay);
// A span to a tenth of a second, truncated: "58.4 秒", "1 分 01.7 秒",
// "2 小时 05 分 01.7 秒". Below zero reads as zero.
std::string formatTimeLeft(int64_t units);

int32_t timeOfDayOf(const platform::LocalTime& local);
// The local time of day of a system time.
int32_t localTimeOfDay(int64_t systemTime);

// What the field starts with: the next whole minute that is at least ten
// seconds after `now` (a time of day).
int32_t initialStartTime(int32_t now);

// The next occurrence of a time of day after `now`: today while it is still
// ahead, otherwise tomorrow. The system's own rules turn the local time into
// a system time, so that time zones and daylight saving are right.
struct StartMoment {
    int64_t due;
    bool tomorrow;
};
std::optional<StartMoment> nextOccurrence(int32_t timeOfDay, int64_t now);

// "现在 14:59:58.3"
std::string nowLine(int64_t now);
// What the typed time means: "今天 15:00:00.000 开始，还有 1 分 01.7 秒", or
// "明天 …", or how to type one while the text is not a time.
std::string plannedLine(std::string_view fieldUtf8, int64_t now);
// While waiting: "将于 15:00:00.000 开始点击，还有 58.4 秒".
std::string countdownLine(int64_t due, int64_t now);
// The same for a refresh start: "将于 15:00:00.000 刷新页面，还有 58.4 秒".
std::string refreshCountdownLine(int64_t due, int64_t now);
