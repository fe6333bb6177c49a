#include "clock/server_selection.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/saturating.h"

namespace {

struct Interval {
    size_t server;
    int64_t low, high, bound;
};

// Where the most intervals overlap: each stretch of the line that that many
// hold, left to right. Closed intervals, so at one value every low end counts
// before any high end: intervals that only touch share the point.
struct Overlap {
    size_t depth = 0;
    std::vector<std::pair<int64_t, int64_t>> stretches;
};

Overlap deepestOverlap(const std::vector<Interval>& intervals) {
    struct End {
        int64_t value;
        bool high;
        bool operator<(const End& other) const {
            return value != other.value ? value < other.value : !high && other.high;
        }
    };
    std::vector<End> ends;
    for (const Interval& interval : intervals) {
        ends.push_back({interval.low, false});
        ends.push_back({interval.high, true});
    }
    std::sort(ends.begin(), ends.end());
    Overlap overlap;
    size_t depth = 0;
    for (const End& end : ends) {
        if (!end.high) {
            ++depth;
            if (depth > overlap.depth) {
                overlap.depth = depth;
                overlap.stretches.clear();
            }
            // A stretch as deep as the deepest begins; the next end closes
            // it, or begins a deeper one.
            if (depth == overlap.depth) overlap.stretches.emplace_back(end.value, end.value);
        } else {
            if (depth == overlap.depth) overlap.stretches.back().second = end.value;
            --depth;
        }
    }
    return overlap;
}

}  // namespace

ServerSelection selectServers(std::span<const std::optional<ClockSample>> bestPerServer) {
    ServerSelection selection;
    int64_t newest = INT64_MIN;
    for (const std::optional<ClockSample>& sample : bestPerServer) {
        if (!sample) continue;
        newest = std::max(newest, sample->at);
        selection.answered += 1;
    }
    if (selection.answered == 0) return selection;

    std::vector<Interval> intervals;
    for (size_t server = 0; server < bestPerServer.size(); ++server) {
        const std::optional<ClockSample>& sample = bestPerServer[server];
        if (!sample) continue;
        // The age as the unsigned distance it is, which no two times overflow.
        const uint64_t age = static_cast<uint64_t>(newest) - static_cast<uint64_t>(sample->at);
        const int64_t bound = grownBound(std::max<int64_t>(0, sample->bound),
                                         age > uint64_t{INT64_MAX} ? INT64_MAX : static_cast<int64_t>(age));
        intervals.push_back(
            {server, saturatingSub(sample->offset, bound), saturatingAdd(sample->offset, bound), bound});
    }

    const Overlap overlap = deepestOverlap(intervals);
    // More than half, and one place only: two groups as large that do not
    // overlap cannot both be right, and nothing says which is.
    if (2 * overlap.depth <= selection.answered || overlap.stretches.size() != 1) {
        selection.verdict = ServerSelection::Verdict::noMajority;
        for (const Interval& interval : intervals) selection.leftOut.push_back(interval.server);
        return selection;
    }
    const auto [low, high] = overlap.stretches.front();
    selection.verdict = ServerSelection::Verdict::majority;
    selection.at = newest;
    std::optional<Interval> narrowest;
    for (const Interval& interval : intervals) {
        if (interval.low <= low && interval.high >= high) {
            selection.majority.push_back(interval.server);
            if (!narrowest || interval.bound < narrowest->bound) narrowest = interval;
        } else {
            selection.leftOut.push_back(interval.server);
        }
    }
    selection.named = narrowest->server;
    const uint64_t width = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    selection.offset = low + static_cast<int64_t>(width / 2);
    const uint64_t half = width - width / 2;
    selection.bound = half > uint64_t{INT64_MAX} ? INT64_MAX : static_cast<int64_t>(half);
    return selection;
}
