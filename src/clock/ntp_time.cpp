#include "clock/ntp_time.h"

namespace {

constexpr uint64_t kFractionScale = uint64_t{1} << 32;
constexpr uint64_t kFractionMask = kFractionScale - 1;

}  // namespace

NtpTimestamp ntpFromSystemTime(int64_t systemTime) {
    // Whole seconds and the units left over apart: the seconds may be of any
    // era (or before 1900), and the conversion to unsigned keeps them modulo
    // 2^64, the era dropped. The remainder is taken from the division, not
    // by multiplying the seconds back, which overflows for the earliest
    // system times.
    const int64_t remainder = systemTime % kUnitsPerSecond;
    const int64_t seconds = systemTime / kUnitsPerSecond - (remainder < 0 ? 1 : 0);
    const auto units = static_cast<uint64_t>(remainder < 0 ? remainder + kUnitsPerSecond : remainder);
    // Rounded to the nearest 2^-32 s, which reads back as the same unit:
    // the most a unit can give, 9'999'999, stays below 2^32.
    const uint64_t fraction = (units * kFractionScale + kUnitsPerSecond / 2) / kUnitsPerSecond;
    return (static_cast<uint64_t>(seconds - kSecondsFrom1601To1900) << 32) + fraction;
}

int64_t systemTimeFromNtp(NtpTimestamp timestamp, int64_t near) {
    // Added as unsigned, so that a `near` at the edge of the range wraps
    // rather than overflows.
    const int64_t span = ntpSpanToUnits(ntpDifference(timestamp, ntpFromSystemTime(near)));
    return static_cast<int64_t>(static_cast<uint64_t>(near) + static_cast<uint64_t>(span));
}

int64_t ntpDifference(NtpTimestamp later, NtpTimestamp earlier) { return static_cast<int64_t>(later - earlier); }

int64_t ntpSpanToUnits(int64_t span, Rounding rounding) {
    // On the magnitude, so that rounding to the nearest is the same either
    // side of zero; unsigned, so that the most negative span has one. Its
    // whole seconds (at most 2^31) and its fraction (times 10^7, below 2^56)
    // both fit once scaled.
    const bool negative = span < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(span) : static_cast<uint64_t>(span);
    const uint64_t whole = (magnitude >> 32) * kUnitsPerSecond;
    const uint64_t scaled = (magnitude & kFractionMask) * kUnitsPerSecond;
    // Up means away from zero on a positive span and toward it on a negative one.
    const bool awayFromZero = rounding == Rounding::up && !negative;
    const uint64_t add = rounding == Rounding::nearest ? kFractionScale / 2 : awayFromZero ? kFractionMask : 0;
    const auto units = static_cast<int64_t>(whole + ((scaled + add) >> 32));
    return negative ? -units : units;
}
