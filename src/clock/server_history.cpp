/*
 * Keeps one Dealings record per lower-cased host and port in a map guarded by one mutex: asked,
 * refuse and rateLimit write to it, while standing and burstAllowedFrom read it. Both readers move
 * a remembered time up to now when the clock went back past it. clockStepped shifts every
 * remembered time by the step.
 */
#include "clock/server_history.h"

#include <algorithm>

#include "core/wrapping.h"

namespace {

// The end of a pause of `length` that began at `from`, as seen `now`: a
// beginning after now means the clock was set back since, and the pause
// then begins now.
int64_t pauseEnd(int64_t& from, int64_t length, int64_t now) {
    // `from` is a reference into the stored record, so a start moved up to now stays moved on
    // later calls.
    if (from > now) from = now;
    return from + length;
}

}  // namespace

ServerHistory::Key ServerHistory::keyOf(const TimeServer& server) {
    std::string host = server.host;
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return {std::move(host), server.port};
}

int64_t ServerHistory::ratePause(int kisses) {
    // For example, 1 kiss gives 60 s, 3 give 240 s, and 7 give 60 s shifted by 6, which is 64
    // minutes.
    return kFirstRatePause << std::clamp(kisses - 1, 0, kMostRateDoublings);
}

void ServerHistory::asked(const TimeServer& server, int64_t now) {
    const std::lock_guard lock(mutex_);
    servers_[keyOf(server)].lastAsked = now;
}

void ServerHistory::refuse(const TimeServer& server) {
    const std::lock_guard lock(mutex_);
    servers_[keyOf(server)].refused = true;
}

void ServerHistory::rateLimit(const TimeServer& server, int64_t now) {
    const std::lock_guard lock(mutex_);
    Dealings& dealings = servers_[keyOf(server)];
    // The count is capped at kMostRateDoublings + 1, the first count at which ratePause stops
    // growing, so repeated kisses never overflow it.
    dealings.rateKisses = std::min(dealings.rateKisses + 1, kMostRateDoublings + 1);
    dealings.ratePauseFrom = now;
}

ServerHistory::Standing ServerHistory::standing(const TimeServer& server, int64_t now) {
    const std::lock_guard lock(mutex_);
    const auto found = servers_.find(keyOf(server));
    if (found == servers_.end()) return Standing::askable;
    Dealings& dealings = found->second;
    if (dealings.refused) return Standing::refused;
    if (dealings.rateKisses > 0 && now < pauseEnd(dealings.ratePauseFrom, ratePause(dealings.rateKisses), now))
        return Standing::rateLimited;
    return Standing::askable;
}

int64_t ServerHistory::burstAllowedFrom(std::span<const TimeServer> servers, int64_t now) {
    int64_t allowed = now;
    for (const TimeServer& server : servers) {
        // standing is called before this lock is taken because it locks the same non-recursive
        // mutex itself.
        if (standing(server, now) != Standing::askable) continue;
        const std::lock_guard lock(mutex_);
        std::optional<int64_t>& lastAsked = servers_[keyOf(server)].lastAsked;
        if (lastAsked) allowed = std::max(allowed, pauseEnd(*lastAsked, kLeastRequestInterval, now));
    }
    return allowed;
}

void ServerHistory::clockStepped(int64_t step) {
    const std::lock_guard lock(mutex_);
    for (auto& [key, dealings] : servers_) {
        dealings.ratePauseFrom = wrappingAdd(dealings.ratePauseFrom, step);
        if (dealings.lastAsked) dealings.lastAsked = wrappingAdd(*dealings.lastAsked, step);
    }
}
