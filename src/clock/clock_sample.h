#pragma once
// One exchange with a server made into a sample of the standard time's
// offset from the PC's clock, with the bound that holds the true offset, and
// how that bound grows as the sample ages. All in system time units (100 ns).
//
// T1 and T4 are the PC's times (system time) when the request went and the
// reply came; T2 and T3 the server's (NTP) when it had the request and sent
// the reply. The differences are taken between NTP timestamps, modulo 2^64,
// so that they hold for offsets of decades and across the 2036 era change.

#include <cstdint>
#include <optional>

#include "clock/sntp_packet.h"

// How fast a PC's clock may run off the true time: 100 ppm, a tenth of a
// millisecond a second, what quartz crystals are rated for (a free-running
// PC is rarely better; RFC 5905 allows 15 ppm for a clock NTP disciplines,
// which ours is not). Every bound grows by this much of its sample's age.
inline constexpr int64_t kDriftDivisor = 10'000;

// How finely T1 and T4 are read: Windows' precise clock reads in 100 ns
// units; on Windows 7 the time is counted on the performance counter from a
// tick of the coarse clock, a few reads behind it. Ten microseconds covers
// both, and leaves the bound in milliseconds unchanged.
inline constexpr int64_t kPcClockPrecision = 100;

struct ClockSample {
    // θ = ((T2 − T1) + (T3 − T4)) / 2: standard time minus the PC's time.
    int64_t offset;
    // δ = (T4 − T1) − (T3 − T2), the time spent on the network. Below zero
    // by no more than the two clocks' precision, which reads can give.
    int64_t roundTrip;
    // Half the round trip, the server's root delay / 2 and root dispersion,
    // both clocks' precision and the PC clock's drift over the exchange,
    // rounded up: the true offset lies within offset ± bound at `at`,
    // whatever way the round trip split between out and back, as far as the
    // server's own error is as it says.
    int64_t bound;
    // T4: the PC's time the sample was taken at, from which its bound grows.
    int64_t at;
    bool operator==(const ClockSample&) const = default;
};

// The sample of one exchange, or nothing when it cannot be true: a round
// trip below zero by more than both clocks' precision means a clock was set
// during the exchange (or the server's times are wrong), and its offset then
// holds neither the time before nor after. Exact for offsets within ±68
// years (each first-order difference is halved before they are summed, as
// RFC 5905 §8 does) and round trips under 68 years.
std::optional<ClockSample> clockSample(int64_t sent, const SntpReply& reply, int64_t received);

// A server's precision, 2^log2Seconds s, in units rounded up (at least 1).
int64_t precisionUnits(int8_t log2Seconds);

// The drift a PC's clock may have gathered over `age` (units), rounded up;
// nothing for an age below zero.
int64_t driftOver(int64_t age);

// A bound held by a sample `age` old: its own, grown by the drift since.
// Saturates rather than overflows.
int64_t grownBound(int64_t bound, int64_t age);

// Keeps the sample with the smallest round trip, which was least delayed on
// the way and so has the offset nearest the truth; the earlier of equals.
void keepBest(std::optional<ClockSample>& best, const ClockSample& candidate);
