#include "core/time_units.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int64_t kMostFrequency = INT64_MAX / kTimeUnitsPerSecond;

}  // namespace

int64_t counterSpan(int64_t ticks, int64_t frequency) {
    frequency = std::clamp<int64_t>(frequency, 1, kMostFrequency);
    const int64_t whole = ticks / frequency;
    const int64_t rest = ticks % frequency;  // |rest| < frequency: times 10^7 it fits
    constexpr int64_t kMostWhole = INT64_MAX / kTimeUnitsPerSecond - 1;
    if (whole > kMostWhole) return INT64_MAX;
    if (whole < -kMostWhole) return INT64_MIN;
    return whole * kTimeUnitsPerSecond + rest * kTimeUnitsPerSecond / frequency;
}

int64_t counterTicks(int64_t units, int64_t frequency) {
    frequency = std::clamp<int64_t>(frequency, 1, kMostFrequency);
    const __int128 ticks = static_cast<__int128>(units) * frequency / kTimeUnitsPerSecond;
    return static_cast<int64_t>(std::clamp<__int128>(ticks, INT64_MIN, INT64_MAX));
}
