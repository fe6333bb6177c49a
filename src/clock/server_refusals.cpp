/*
 * Maps each lower-cased host and port to the system time until which it is not asked, with
 * INT64_MAX marking a refusal. limitUntil only ever lengthens that time, so a refusal is never
 * shortened, and standing compares the stored time with now.
 */
#include "clock/server_refusals.h"

#include <algorithm>

ServerRefusals::Key ServerRefusals::keyOf(const TimeServer& server) {
    std::string host = server.host;
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return {std::move(host), server.port};
}

void ServerRefusals::refuse(const TimeServer& server) { until_[keyOf(server)] = INT64_MAX; }

void ServerRefusals::limitUntil(const TimeServer& server, int64_t until) {
    int64_t& known = until_.try_emplace(keyOf(server), until).first->second;
    known = std::max(known, until);
}

ServerRefusals::Standing ServerRefusals::standing(const TimeServer& server, int64_t now) const {
    const auto found = until_.find(keyOf(server));
    if (found == until_.end() || found->second <= now) return Standing::askable;
    return found->second == INT64_MAX ? Standing::refused : Standing::rateLimited;
}
