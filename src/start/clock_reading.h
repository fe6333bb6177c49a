#pragma once
// The standard time as the timed start keeps it: the last reading a
// measurement gave, how old it is and the bound that holds it now, and the
// reading carried over a step of the PC's clock. Times are system times
// (100 ns units since 1601); an offset is standard time minus the PC's.
//
// A reading's age is counted on the performance counter, which nobody sets:
// the bound grows with the time that truly passed, whatever was done to the
// PC's clock meanwhile.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock/measurement.h"
#include "clock/time_servers.h"
#include "core/time_units.h"

struct ClockReading {
    int64_t offset;
    // The bound at `at`: the true offset lay within offset ± bound then. It
    // grows by the PC clock's drift from then on (clock/clock_sample.h).
    int64_t bound;
    std::string server;                // the server it is named by, as typed
    std::vector<std::string> leftOut;  // the servers outside the majority, as typed
    int64_t at;                        // the PC's time of its newest sample (T4)
    int64_t counterAt;                 // the performance counter then
    bool operator==(const ClockReading&) const = default;
};

// The reading a measurement gave, its servers named as typed; nothing if no
// majority gave one. `now`, `counter` and `frequency`: the PC's time and the
// performance counter read together after it, from which the counter at the
// sample's time is worked out (no step of the PC's clock falls between: one
// would have given the measurement up).
std::optional<ClockReading> readingOf(const MeasurementResult& result, const std::vector<TimeServer>& servers,
                                      int64_t now, int64_t counter, int64_t frequency);

// How old the reading is when the counter reads `counter`; never below 0.
int64_t readingAge(const ClockReading& reading, int64_t counter, int64_t frequency);
// The bound that holds the reading's offset at that age.
int64_t boundAtAge(const ClockReading& reading, int64_t age);

// How far the PC's clock was set between its reading t0, when the counter
// read c0, and t1, when it read c1: the PC's clock moved by (t1 - t0) while
// the counter saw the time that passed. Arithmetic modulo 2^64, so that no
// input is undefined.
int64_t clockStep(int64_t t0, int64_t c0, int64_t t1, int64_t c1, int64_t frequency);

// The reading once Windows set the PC's clock, at `now` when the counter
// read `counter`: the offset loses the step, and the sample's time moves
// with the clock, so that its age still counts from the same moment.
ClockReading carriedOverStep(ClockReading reading, int64_t now, int64_t counter, int64_t frequency);
