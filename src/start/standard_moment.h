#pragma once
// A timed start on standard time: the PC's moment of a time set on the
// standard clock, and when to measure the standard time again before it.
// Times are system times (100 ns units since 1601); an offset is standard
// time minus the PC's.

#include <cstdint>
#include <optional>

#include "core/time_units.h"

// When the PC's clock reads `setTime` less the offset, standard time reads
// `setTime`; the run starts `advanceMs` before that (after, when negative).
int64_t pcMoment(int64_t setTime, int64_t offset, int32_t advanceMs);

// A reading older than this at the moment is measured again before it: its
// bound would otherwise have grown by more than 6 ms.
inline constexpr int64_t kMostReadingAgeAtMoment = 60 * kTimeUnitsPerSecond;
// How long before the moment it is measured again: a measurement takes at
// most 8 s, which leaves it 2 s to end before the moment.
inline constexpr int64_t kRemeasureLead = 10 * kTimeUnitsPerSecond;
// A measurement still running this close to the moment is given up: what it
// would say could move the moment after the hand-over (100 ms before it) has
// begun, and the run waits for nothing.
inline constexpr int64_t kLastMeasurementBeforeMoment = kTimeUnitsPerSecond;

// When to measure again before `moment` (a PC time), with a reading `age`
// old at `now`: 10 s before the moment, or at once when that has passed,
// if the reading would otherwise be more than a minute old at the moment;
// nothing if it would not, whatever the wait's length.
std::optional<int64_t> remeasureAt(int64_t age, int64_t now, int64_t moment);
