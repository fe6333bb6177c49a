#include "start/standard_moment.h"

#include <algorithm>

int64_t pcMoment(int64_t setTime, int64_t offset, int32_t advanceMs) {
    return setTime - offset - int64_t{advanceMs} * kTimeUnitsPerMs;
}

std::optional<int64_t> remeasureAt(int64_t age, int64_t now, int64_t moment) {
    // Its age at the moment, compared without the sum, which an age read
    // off a broken counter could overflow.
    if (age <= kMostReadingAgeAtMoment && moment - now <= kMostReadingAgeAtMoment - age) return std::nullopt;
    return std::max(now, moment - kRemeasureLead);
}
