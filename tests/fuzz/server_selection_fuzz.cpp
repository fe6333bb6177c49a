// The choice among servers on any set of intervals. The input is up to
// eight servers of seven bytes each: a byte whose low bit says whether the
// server gave a sample, the offset (two bytes, signed, in steps of 0.1 ms),
// the bound (two bytes, in 10 us) and the sample's age (two bytes, in
// milliseconds), so that intervals overlap, touch and miss each other
// often. The verdict is checked against every subset of the servers worked
// out by code of its own: the majority is the one largest group that shares
// a point, if it is more than half; its members are exactly that group; and
// the interval chosen holds all the group holds in common and lies within
// it, but for the one unit its midpoint is rounded by. The servers' order
// changes nothing but their indices. A property that fails aborts, and
// libFuzzer keeps the input.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "clock/server_selection.h"

namespace {

constexpr size_t kMostServers = 8;
constexpr size_t kBytesPerServer = 7;
constexpr int64_t kNewest = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC

std::span<const uint8_t> input;

[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "server selection: %s\ninput (%zu bytes):", property, input.size());
    for (const uint8_t byte : input) std::fprintf(stderr, " %02X", byte);
    std::fprintf(stderr, "\n");
    std::abort();
}

std::vector<std::optional<ClockSample>> samplesOf(std::span<const uint8_t> bytes) {
    std::vector<std::optional<ClockSample>> samples;
    for (size_t at = 0; at + kBytesPerServer <= bytes.size() && samples.size() < kMostServers; at += kBytesPerServer) {
        if ((bytes[at] & 1) == 0) {
            samples.emplace_back();
            continue;
        }
        const auto offset = static_cast<int16_t>(bytes[at + 1] << 8 | bytes[at + 2]);
        const int bound = bytes[at + 3] << 8 | bytes[at + 4];
        const int age = bytes[at + 5] << 8 | bytes[at + 6];
        samples.push_back(
            ClockSample{int64_t{offset} * 1'000, 0, int64_t{bound} * 100, kNewest - int64_t{age} * 10'000});
    }
    return samples;
}

struct Interval {
    size_t server;
    int64_t low, high;
};

// Each sample's interval grown to the newest sample's time, as the
// selection must compare them.
std::vector<Interval> intervalsOf(const std::vector<std::optional<ClockSample>>& samples) {
    int64_t newest = INT64_MIN;
    for (const auto& sample : samples) {
        if (sample) newest = std::max(newest, sample->at);
    }
    std::vector<Interval> intervals;
    for (size_t server = 0; server < samples.size(); ++server) {
        const std::optional<ClockSample>& sample = samples[server];
        if (!sample) continue;
        const int64_t bound = grownBound(sample->bound, newest - sample->at);
        intervals.push_back({server, sample->offset - bound, sample->offset + bound});
    }
    return intervals;
}

// The intersection of the intervals `members` (bits over `intervals`) picks, if they share a point.
std::optional<std::pair<int64_t, int64_t>> commonPart(const std::vector<Interval>& intervals, unsigned members) {
    int64_t low = INT64_MIN, high = INT64_MAX;
    for (size_t i = 0; i < intervals.size(); ++i) {
        if ((members >> i & 1) == 0) continue;
        low = std::max(low, intervals[i].low);
        high = std::min(high, intervals[i].high);
    }
    if (low > high) return std::nullopt;
    return std::pair{low, high};
}

void check(const std::vector<std::optional<ClockSample>>& samples) {
    const ServerSelection selection = selectServers(samples);
    const std::vector<Interval> intervals = intervalsOf(samples);
    const size_t answered = intervals.size();
    if (selection.answered != answered) fail("the servers that answered are miscounted");
    if (answered == 0) {
        if (selection.verdict != ServerSelection::Verdict::nobodyAnswered) fail("a verdict without a sample");
        return;
    }
    // Every group of servers that shares a point; the largest ones.
    size_t largest = 0;
    std::vector<unsigned> groups;
    for (unsigned members = 1; members < (1u << answered); ++members) {
        if (!commonPart(intervals, members)) continue;
        const auto size = static_cast<size_t>(__builtin_popcount(members));
        if (size > largest) {
            largest = size;
            groups.clear();
        }
        if (size == largest) groups.push_back(members);
    }
    const bool majority = 2 * largest > answered && groups.size() == 1;
    if (!majority) {
        if (selection.verdict != ServerSelection::Verdict::noMajority) fail("a majority where there is none");
        if (!selection.majority.empty() || selection.leftOut.size() != answered) fail("no majority, yet some kept");
        return;
    }
    if (selection.verdict != ServerSelection::Verdict::majority) fail("no majority where there is one");
    std::vector<size_t> members, leftOut;
    for (size_t i = 0; i < answered; ++i) (groups[0] >> i & 1 ? members : leftOut).push_back(intervals[i].server);
    if (selection.majority != members) fail("the majority's members are not the largest group");
    if (selection.leftOut != leftOut) fail("the servers left out are not the others");
    if (std::find(members.begin(), members.end(), selection.named) == members.end())
        fail("the server named is not in the majority");
    const auto [low, high] = *commonPart(intervals, groups[0]);
    const int64_t chosenLow = selection.offset - selection.bound;
    const int64_t chosenHigh = selection.offset + selection.bound;
    if (chosenLow > low || chosenHigh < high) fail("the interval chosen does not hold the majority's intersection");
    if (chosenLow < low - 1 || chosenHigh > high) fail("the interval chosen reaches past the majority's intersection");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = std::span<const uint8_t>(data, size);
    const std::vector<std::optional<ClockSample>> samples = samplesOf(input);
    check(samples);
    // In the other order: the same verdict, offset and bound.
    std::vector<std::optional<ClockSample>> reversed(samples.rbegin(), samples.rend());
    const ServerSelection forward = selectServers(samples);
    const ServerSelection backward = selectServers(reversed);
    if (forward.verdict != backward.verdict || forward.offset != backward.offset || forward.bound != backward.bound ||
        forward.majority.size() != backward.majority.size()) {
        fail("the servers' order changed the verdict");
    }
    return 0;
}
