#include "clock/clock_sample.h"

#include <algorithm>

#include "core/saturating.h"
#include "core/wrapping.h"

namespace {

// (a + b) / 2 rounded down, for any two signed 64-bit values: each halved
// first, so that the sum cannot overflow, and the halves' lost bits added
// back when both were odd.
int64_t halfSum(int64_t a, int64_t b) { return (a >> 1) + (b >> 1) + (a & b & 1); }

}  // namespace

std::optional<ClockSample> clockSample(int64_t sent, const SntpReply& reply, int64_t received) {
    // The offset mixes the two clocks, so it is taken between NTP
    // timestamps: each difference modulo 2^64, read as signed (right within
    // ±68 years), halved before the sum.
    const NtpTimestamp t1 = ntpFromSystemTime(sent);
    const NtpTimestamp t4 = ntpFromSystemTime(received);
    const int64_t offset = halfSum(ntpDifference(reply.receive, t1), ntpDifference(reply.transmit, t4));
    // The round trip is two spans each on one clock: the PC's exact to the
    // unit, the server's rounded once.
    const int64_t local = wrappingSub(received, sent);
    const int64_t remote = ntpSpanToUnits(ntpDifference(reply.transmit, reply.receive));
    const int64_t roundTrip = wrappingSub(local, remote);
    const int64_t precision = precisionUnits(reply.precision) + kPcClockPrecision;
    // The server took longer than the whole exchange: its clock or ours was
    // set between the times, beyond what reading them coarsely explains.
    if (roundTrip < -precision) return std::nullopt;
    const int64_t trip = std::max<int64_t>(0, roundTrip);
    const int64_t serverError =
        ntpSpanToUnits(ntpShortSpan(reply.rootDelay) / 2 + ntpShortSpan(reply.rootDispersion), Rounding::up);
    return ClockSample{
        .offset = ntpSpanToUnits(offset),
        .roundTrip = roundTrip,
        .bound = trip / 2 + trip % 2 + serverError + precision + driftOver(local),
        .at = received,
    };
}

int64_t precisionUnits(int8_t log2Seconds) {
    // 2^p s as a 32.32 span: below 2^-32 s it is the span's least step.
    const int64_t span = log2Seconds >= -32 ? int64_t{1} << std::min(32 + log2Seconds, 62) : 1;
    return std::max<int64_t>(1, ntpSpanToUnits(span, Rounding::up));
}

int64_t driftOver(int64_t age) {
    if (age <= 0) return 0;
    return age / kDriftDivisor + (age % kDriftDivisor != 0 ? 1 : 0);
}

int64_t grownBound(int64_t bound, int64_t age) { return saturatingAdd(bound, driftOver(age)); }

void keepBest(std::optional<ClockSample>& best, const ClockSample& candidate) {
    if (!best || candidate.roundTrip < best->roundTrip) best = candidate;
}
