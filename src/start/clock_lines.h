#pragma once
// What the timed start's clock line says of the standard time, in the
// dialog's words: the reading with its bound now and its age, the servers
// left out, a measurement that failed and why, a press of 对时 too soon, and
// a time server field that names no server.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clock/measurement.h"
#include "clock/time_servers.h"
#include "start/clock_reading.h"

inline constexpr std::string_view kUnmeasuredLine = "时钟：本机（未对时）";
inline constexpr std::string_view kMeasuringLine = "正在对时…";

// The reading when it is `age` old: "标准时间比本机快 1.234 秒（误差 ±0.008 秒，
// ntp.aliyun.com）", 慢 when standard time is behind the PC, "标准时间与本机相差
// 0.000 秒（…）" when the offset rounds to no millisecond. The offset is
// rounded to the millisecond; the bound is the one that holds at that age,
// rounded up, so that it still bounds. From a minute on, the age comes
// before the server: "…（误差 ±0.014 秒，3 分钟前，ntp.aliyun.com）", in whole
// minutes under an hour and whole hours beyond.
std::string readingLine(const ClockReading& reading, int64_t age);

// "时间服务器之间不一致，没有用：ntp.tencent.com、ntp.ntsc.ac.cn" for a reading
// whose majority left servers out; "" when none was.
std::string leftOutLine(const ClockReading& reading);

// Why a measurement gave no reading, as the lines below say it:
// "连不上时间服务器（试了 3 个）" when no server answered (or none could be
// asked), "两个时间服务器不一致（a 和 b）" when two answered and disagreed,
// "3 个时间服务器之间不一致，没有一致的多数" when more did.
std::string failureReason(const MeasurementResult& result, const std::vector<TimeServer>& servers);
// The same when none could be asked: "连不上时间服务器（试了 N 个）".
std::string unreachedReason(size_t tried);

// "对时失败：<reason>。仍按本机时钟。", with no reading to fall back on.
std::string failedLine(std::string_view reason);
// "对时失败：<reason>。仍用上次的结果。", under the reading kept from before.
std::string keptAfterFailureLine(std::string_view reason);

// A press of 对时 within 15 s of the last request, `wait` (units) before the
// servers may be asked again: "刚对过时，15 秒后才能再对时", the seconds
// rounded up.
std::string pacedLine(int64_t wait);

// The dialog's line for a time server field that names no server as it
// must: "时间服务器地址有误：<entry>", "请填写时间服务器，例如 ntp.aliyun.com" for an
// empty field, "时间服务器最多 8 个，现在有 9 个".
std::string serverFieldMessage(const ServerFieldError& error);
