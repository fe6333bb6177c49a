#pragma once
// The servers that told us to keep away, remembered across measurements for
// as long as the program runs (never written anywhere). A server is known
// by its host, ignoring case, and port as the field names it, not by the
// address it resolved to: a name can resolve to another address next time,
// and a server that refused us under its name must not be asked under
// another of its addresses; the measurement never sees addresses at all.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "clock/time_servers.h"

class ServerRefusals {
public:
    enum class Standing {
        askable,
        refused,      // DENY or RSTR: not again while the program runs
        rateLimited,  // RATE: not until its pause is over
    };

    // After DENY or RSTR.
    void refuse(const TimeServer& server);
    // After RATE: not before `until` (a system time); a refusal stays one.
    void limitUntil(const TimeServer& server, int64_t until);
    Standing standing(const TimeServer& server, int64_t now) const;

private:
    using Key = std::pair<std::string, uint16_t>;
    static Key keyOf(const TimeServer& server);
    // Until when each server is not asked; INT64_MAX for a refusal.
    std::map<Key, int64_t> until_;
};
