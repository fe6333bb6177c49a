#pragma once
// The machine's system time as the tests and tools set times with it: read
// precisely, written as the dialog's time field takes it, and the
// performance counter's stamps (the recorder's, the page's) read as system
// times.

#include <cstdint>
#include <string>

namespace e2e {

constexpr int64_t kUnitsPerMs = 10'000;  // system time: 100 ns units

// GetSystemTimePreciseAsFileTime, as one number.
int64_t preciseSystemTime();
// "15:00:00.000": the local time of a system time, to the millisecond.
std::string localClockText(int64_t systemTime);
// The system time at which the performance counter read `stamp` (in any
// process: it is one clock).
int64_t systemTimeOfCounter(long long stamp);

}  // namespace e2e
