#pragma once
// Which servers to believe when several answered: the majority whose
// intervals overlap, as NTP's selection does it (RFC 5905 §11.2.1, after
// Marzullo). A server's interval is its best sample's offset ± bound; a
// server whose time is right holds the true offset in it, so the servers
// that are right all share a point. The largest group that shares one
// decides, if it is more than half of those that answered and there is no
// other group as large elsewhere; a server outside it is a falseticker,
// however narrow its bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "clock/clock_sample.h"

struct ServerSelection {
    enum class Verdict {
        nobodyAnswered,  // no server gave a sample
        majority,        // the servers in `majority` decide
        noMajority,      // no group of more than half agrees, or two groups as large disagree
    };
    Verdict verdict = Verdict::nobodyAnswered;
    size_t answered = 0;  // servers that gave a sample
    // The majority's verdict: the PC time its intervals were brought to (its
    // newest sample's), and the offset and bound of what they all hold, the
    // intersection of their intervals: its midpoint (rounded down to the
    // unit) and half its width (rounded up), so that offset ± bound holds
    // all of it and no more than one unit besides.
    int64_t offset = 0;
    int64_t bound = 0;
    int64_t at = 0;
    std::vector<size_t> majority;  // its servers, in the order given
    std::vector<size_t> leftOut;   // the servers that gave a sample and are not in it
    size_t named = 0;              // the server of the majority with the smallest bound, to name it by
};

// One best sample per server, nothing for a server that gave none. Each
// interval is first grown by its drift to the newest sample's time, so that
// all of them are held at the same moment. Intervals that only touch share
// that point.
ServerSelection selectServers(std::span<const std::optional<ClockSample>> bestPerServer);
