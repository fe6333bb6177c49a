#pragma once
// Waiting for a moment on the system clock to the tenth of a millisecond:
// a coarse wait until shortly before it, then a spin on the most precise
// reading of the system time that this Windows offers.

#include <cstdint>
#include <optional>

#include "core/time_units.h"

// The system time (UTC, 100 ns units since 1601) as precisely as it can be
// read. Where Windows has the precise clock, that clock. Where it has only the
// coarse one (Windows 7), which moves once per timer tick, the clock finds the
// moment it ticks and counts on from there with the performance counter: the
// reading is then never ahead of the system time, and behind it by no more
// than the few reads it takes to see the tick.
class PreciseClock {
public:
    // On the coarse clock, spins until it ticks: up to one tick, about 16 ms.
    PreciseClock();
    int64_t now() const;

private:
    bool precise_;
    int64_t baseTime_ = 0;     // the coarse clock's reading just after it ticked
    int64_t baseCounter_ = 0;  // the performance counter just after that
    int64_t frequency_ = 1;
};

// How long before the moment the coarse wait ends and the spin begins: enough
// for the sleep's own lateness, and on the coarse clock also for one whole
// tick to be seen before the moment comes.
int64_t spinMargin(bool preciseClock, bool preciseSleep);

// Blocks until the system time reads `due`: sleeps until shortly before it,
// then spins, looking whether Esc is held until the last fraction of a
// millisecond. Returns the clock it spun on once the time has come, or
// nothing, at once, when Esc was held: the moment is given up.
std::optional<PreciseClock> waitUntilDue(int64_t due);
