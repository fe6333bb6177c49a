#pragma once
// One exchange with a server made into a sample of the standard time's
// offset from the PC's clock, the best sample of each server, and the
// choice among servers. All in system time units (100 ns).
//
// T1 and T4 are the PC's times (system time) when the request went and the
// reply came; T2 and T3 the server's (NTP) when it had the request and sent
// the reply. The differences are taken between NTP timestamps, modulo 2^64,
// so that they hold for offsets of days and across the 2036 era change.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "clock/sntp_packet.h"

struct ClockSample {
    // θ = ((T2 − T1) + (T3 − T4)) / 2: standard time minus the PC's time.
    int64_t offset;
    // δ = (T4 − T1) − (T3 − T2), the time spent on the network, never below 0.
    int64_t roundTrip;
    // δ/2 + root delay/2 + root dispersion, rounded up: the true offset lies
    // within offset ± bound whatever way the round trip split between out
    // and back, as far as the server's own error is as it says.
    int64_t bound;
    // T4: the PC's time the sample was taken at.
    int64_t at;
    bool operator==(const ClockSample&) const = default;
};

// Right for offsets within ±34 years and round trips under 68 years.
ClockSample clockSample(int64_t sent, const SntpReply& reply, int64_t received);

// Keeps the sample with the smallest round trip, which was least delayed on
// the way and so has the offset nearest the truth; the earlier of equals.
void keepBest(std::optional<ClockSample>& best, const ClockSample& candidate);

struct ChosenSample {
    size_t server;  // its index among the servers given
    ClockSample sample;
    // Every server's interval offset ± bound shares a point with every
    // other's. When not, at least one server's time is wrong, and the sample
    // used may be it.
    bool serversAgree;
};

// One best sample per server, nothing for a server that gave none. Uses the
// sample of smallest bound (the earliest server of equals); nothing if no
// server gave one.
std::optional<ChosenSample> chooseSample(std::span<const std::optional<ClockSample>> bestPerServer);
