#pragma once
// How we have dealt with each time server, remembered across measurements
// for as long as the program runs (never written anywhere): when it was last
// asked, so that no server gets a new burst within 15 s of its last request
// (RFC 4330 §10), and what its Kiss-o'-Death told us: DENY or RSTR to keep
// away for good, RATE to keep away a while, the while doubling with each
// RATE (RFC 5905 §7.4 asks a client to back off further each time).
//
// A server is known by its host, ignoring case, and port as the field names
// it, not by the address it resolved to: a name can resolve to another
// address next time, and a server that refused us under its name must not be
// asked under another of its addresses; the measurement never sees addresses.
//
// A measurement may go on in a thread of its own after nobody waits for it,
// and what it learns must still count: every member is safe to call from any
// thread.
//
// Times are the PC's system times. A step of the PC's clock that the caller
// sees moves them with it; when the clock was set back past a time
// remembered all the same, the pause is counted from now instead: a pause
// never lasts longer than its own length because the clock was set.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "clock/time_servers.h"
#include "core/time_units.h"

inline constexpr int64_t kLeastRequestInterval = 15 * kTimeUnitsPerSecond;  // 15 s: no new burst sooner
inline constexpr int64_t kFirstRatePause = 60 * kTimeUnitsPerSecond;        // a minute after the first RATE
inline constexpr int kMostRateDoublings = 6;                                // ... at most 64 minutes

class ServerHistory {
public:
    enum class Standing {
        askable,
        refused,      // DENY or RSTR: not again while the program runs
        rateLimited,  // RATE: not until its pause is over
    };

    // A request went to it at `now`.
    void asked(const TimeServer& server, int64_t now);
    // DENY or RSTR.
    void refuse(const TimeServer& server);
    // RATE at `now`: not asked for a minute after the first, two after the
    // second, and so on, up to 64 minutes; a refusal stays one.
    void rateLimit(const TimeServer& server, int64_t now);
    Standing standing(const TimeServer& server, int64_t now);
    // The first moment, `now` or later, at which a new burst may go to every
    // server of `servers` that is askable: 15 s after the last request to any
    // of them.
    int64_t burstAllowedFrom(std::span<const TimeServer> servers, int64_t now);
    // The PC's clock was set by `step`: every time remembered moves with it,
    // so that a clock set ahead shortens no pause.
    void clockStepped(int64_t step);

private:
    using Key = std::pair<std::string, uint16_t>;
    struct Dealings {
        bool refused = false;
        int rateKisses = 0;
        int64_t ratePauseFrom = 0;
        std::optional<int64_t> lastAsked;
    };
    static Key keyOf(const TimeServer& server);
    static int64_t ratePause(int kisses);

    std::mutex mutex_;
    std::map<Key, Dealings> servers_;
};
