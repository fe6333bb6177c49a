#include "start/clock_reading.h"

#include <algorithm>
#include <climits>

#include "core/wrapping.h"

namespace {

constexpr int64_t kMostFrequency = INT64_MAX / kUnitsPerSecond;

}  // namespace

std::optional<ClockReading> readingOf(const MeasurementResult& result, const std::vector<TimeServer>& servers,
                                      int64_t now, int64_t counter, int64_t frequency) {
    const ServerSelection& selection = result.selection;
    if (selection.verdict != ServerSelection::Verdict::majority || selection.named >= servers.size()) {
        return std::nullopt;
    }
    const int64_t sinceSample = std::max<int64_t>(0, wrappingSub(now, selection.at));
    ClockReading reading{selection.offset,
                         selection.bound,
                         servers[selection.named].typed,
                         {},
                         selection.at,
                         wrappingSub(counter, counterTicks(sinceSample, frequency))};
    for (const size_t server : selection.leftOut) {
        if (server < servers.size()) reading.leftOut.push_back(servers[server].typed);
    }
    return reading;
}

int64_t readingAge(const ClockReading& reading, int64_t counter, int64_t frequency) {
    return std::max<int64_t>(0, counterSpan(wrappingSub(counter, reading.counterAt), frequency));
}

int64_t boundAtAge(const ClockReading& reading, int64_t age) { return grownBound(reading.bound, age); }

int64_t counterSpan(int64_t ticks, int64_t frequency) {
    frequency = std::clamp<int64_t>(frequency, 1, kMostFrequency);
    const int64_t whole = ticks / frequency;
    const int64_t rest = ticks % frequency;  // |rest| < frequency: times 10^7 it fits
    constexpr int64_t kMostWhole = INT64_MAX / kUnitsPerSecond - 1;
    if (whole > kMostWhole) return INT64_MAX;
    if (whole < -kMostWhole) return INT64_MIN;
    return whole * kUnitsPerSecond + rest * kUnitsPerSecond / frequency;
}

int64_t counterTicks(int64_t units, int64_t frequency) {
    frequency = std::clamp<int64_t>(frequency, 1, kMostFrequency);
    const __int128 ticks = static_cast<__int128>(units) * frequency / kUnitsPerSecond;
    return static_cast<int64_t>(std::clamp<__int128>(ticks, INT64_MIN, INT64_MAX));
}

int64_t clockStep(int64_t t0, int64_t c0, int64_t t1, int64_t c1, int64_t frequency) {
    const int64_t passed = counterSpan(wrappingSub(c1, c0), frequency);
    return wrappingSub(wrappingSub(t1, t0), passed);
}

ClockReading carriedOverStep(ClockReading reading, int64_t now, int64_t counter, int64_t frequency) {
    const int64_t step = clockStep(reading.at, reading.counterAt, now, counter, frequency);
    reading.offset = wrappingSub(reading.offset, step);
    reading.at = wrappingAdd(reading.at, step);
    return reading;
}
