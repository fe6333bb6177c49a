#include "clock/clock_sample.h"

#include <algorithm>

ClockSample clockSample(int64_t sent, const SntpReply& reply, int64_t received) {
    // Sums and differences modulo 2^64, read as signed at the end: each
    // partial result may wrap, the final one is right when it fits. The
    // offset mixes the two clocks, so it is taken between NTP timestamps.
    const NtpTimestamp t1 = ntpFromSystemTime(sent);
    const NtpTimestamp t4 = ntpFromSystemTime(received);
    const auto twiceOffset = static_cast<int64_t>((reply.receive - t1) + (reply.transmit - t4));
    // The round trip is two spans each on one clock: the PC's exact to the
    // unit, the server's rounded once.
    const auto local = static_cast<uint64_t>(received) - static_cast<uint64_t>(sent);
    const auto remote = static_cast<uint64_t>(ntpSpanToUnits(ntpDifference(reply.transmit, reply.receive)));
    // A negative round trip means the server took longer than the whole
    // exchange: its clock stepped between T2 and T3, or the PC's reads are
    // coarser than the trip. Either way no time is known to have been spent
    // on the network.
    const int64_t roundTrip = std::max<int64_t>(0, static_cast<int64_t>(local - remote));
    const int64_t serverError =
        ntpSpanToUnits(ntpShortSpan(reply.rootDelay) / 2 + ntpShortSpan(reply.rootDispersion), Rounding::up);
    return {
        .offset = ntpSpanToUnits(twiceOffset / 2),
        .roundTrip = roundTrip,
        .bound = roundTrip / 2 + roundTrip % 2 + serverError,
        .at = received,
    };
}

void keepBest(std::optional<ClockSample>& best, const ClockSample& candidate) {
    if (!best || candidate.roundTrip < best->roundTrip) best = candidate;
}

std::optional<ChosenSample> chooseSample(std::span<const std::optional<ClockSample>> bestPerServer) {
    std::optional<ChosenSample> chosen;
    // The intervals share a point exactly when the highest low end is not
    // above the lowest high end.
    int64_t highestLow = INT64_MIN, lowestHigh = INT64_MAX;
    for (size_t server = 0; server < bestPerServer.size(); ++server) {
        const std::optional<ClockSample>& sample = bestPerServer[server];
        if (!sample) continue;
        highestLow = std::max(highestLow, sample->offset - sample->bound);
        lowestHigh = std::min(lowestHigh, sample->offset + sample->bound);
        if (!chosen || sample->bound < chosen->sample.bound) chosen = ChosenSample{server, *sample, true};
    }
    if (chosen) chosen->serversAgree = highestLow <= lowestHigh;
    return chosen;
}
