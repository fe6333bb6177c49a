/*
 * Makes a ClockReading from a measurement's majority and keeps its age and bound tied to real
 * time. The counter value at the sample is worked back from one read now, and a step of the PC's
 * clock is how far the clock moved minus how far the counter says time passed.
 */
#include "start/clock_reading.h"

#include <algorithm>

#include "core/wrapping.h"

std::optional<ClockReading> readingOf(const MeasurementResult& result, const std::vector<TimeServer>& servers,
                                      int64_t now, int64_t counter, int64_t frequency) {
    const ServerSelection& selection = result.selection;
    if (selection.verdict != ServerSelection::Verdict::majority || selection.named >= servers.size()) {
        return std::nullopt;
    }
    // A sample that seems later than now counts as no time since it.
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

int64_t clockStep(int64_t t0, int64_t c0, int64_t t1, int64_t c1, int64_t frequency) {
    const int64_t passed = counterSpan(wrappingSub(c1, c0), frequency);
    return wrappingSub(wrappingSub(t1, t0), passed);
}

ClockReading carriedOverStep(ClockReading reading, int64_t now, int64_t counter, int64_t frequency) {
    const int64_t step = clockStep(reading.at, reading.counterAt, now, counter, frequency);
    // If the clock was set 2 s forward, the offset drops by 2 s and at moves 2 s later, so at and
    // counterAt still name one moment.
    reading.offset = wrappingSub(reading.offset, step);
    reading.at = wrappingAdd(reading.at, step);
    return reading;
}
