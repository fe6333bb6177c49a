#pragma once
// The unit every time and span of the program is counted in: the system
// time's, 100 ns. And the performance counter's ticks, which Windows counts
// at a rate of its own, as such units and back.

#include <cstdint>

inline constexpr int64_t kTimeUnitsPerMs = 10'000;
inline constexpr int64_t kTimeUnitsPerSecond = 1000 * kTimeUnitsPerMs;

// Performance counter ticks as units, truncated toward zero. It cannot
// overflow: the whole seconds and the remainder are scaled apart, a span
// past the ±29'000 years the units hold saturates, and a frequency is taken
// as 1 to 922 GHz (any counter's; a rate outside has no meaning).
int64_t counterSpan(int64_t ticks, int64_t frequency);
// And units as ticks, truncated toward zero, saturating the same way.
int64_t counterTicks(int64_t units, int64_t frequency);
