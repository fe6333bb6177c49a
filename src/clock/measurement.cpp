#include "clock/measurement.h"

#include <algorithm>
#include <utility>

Measurement::Measurement(std::vector<TimeServer> servers, int64_t now, ServerHistory& history, RandomSource random,
                         std::vector<size_t> addresses)
    : start_(now), history_(history), random_(std::move(random)) {
    servers_.reserve(servers.size());
    for (size_t i = 0; i < servers.size(); ++i) {
        servers_.emplace_back();
        servers_.back().server = std::move(servers[i]);
        servers_.back().addresses = i < addresses.size() ? addresses[i] : 1;
    }
    settle(now);
}

std::optional<MeasurementRequest> Measurement::nextRequest(int64_t now) {
    settle(now);
    if (now >= start_ + kMeasurementLength) return std::nullopt;
    for (size_t index = 0; index < servers_.size(); ++index) {
        Server& server = servers_[index];
        if (server.phase != Phase::asking || server.pending || now < server.due) continue;
        // An identity of 0 would match a reply whose origin was never set.
        const uint64_t drawn = random_();
        const NtpTimestamp identity = drawn != 0 ? drawn : 1;
        server.pending = Pending{identity, now};
        server.requests += 1;
        server.due = now + kRequestSpacing;
        history_.asked(server.server, now);
        return MeasurementRequest{index, server.address, sntpRequest(identity)};
    }
    return std::nullopt;
}

void Measurement::onReply(size_t index, std::span<const uint8_t> bytes, bool fromAsked, int64_t receiveTime) {
    settle(receiveTime);
    if (index >= servers_.size()) return;
    Server& server = servers_[index];
    if (server.phase != Phase::asking || !server.pending) return;
    const Pending pending = *server.pending;
    // Before the request went, the time was read wrong; settle has already
    // closed the window of a late one.
    if (receiveTime < pending.sent) return;
    const ReplyReading reading = readSntpReply(bytes, fromAsked, pending.identity);
    switch (reading.verdict) {
        case ReplyVerdict::ignored:
            return;
        case ReplyVerdict::accepted: {
            // One reply per request: a copy of it, resent or replayed, finds
            // nothing pending.
            server.pending.reset();
            const std::optional<ClockSample> sample = clockSample(pending.sent, reading.reply, receiveTime);
            // A sample that cannot be true answers nothing: the next request
            // asks again.
            if (!sample) break;
            keepBest(server.best, *sample);
            if (server.best->roundTrip < kGoodRoundTrip) finish(server, ServerOutcome::answered);
            break;
        }
        // A server that turns us away counts as not answering, whatever it
        // gave before: it may be one that hands out a wrong time to clients
        // it does not want.
        case ReplyVerdict::refused:
            history_.refuse(server.server);
            server.best.reset();
            finish(server, ServerOutcome::refused);
            break;
        case ReplyVerdict::rateLimited:
            history_.rateLimit(server.server, receiveTime);
            server.best.reset();
            finish(server, ServerOutcome::rateLimited);
            break;
        case ReplyVerdict::stopped:
            server.best.reset();
            finish(server, ServerOutcome::stopped);
            break;
    }
    settle(receiveTime);
}

int64_t Measurement::nextDeadline() const {
    int64_t next = start_ + kMeasurementLength;
    for (const Server& server : servers_) {
        if (server.phase != Phase::asking) continue;
        next = std::min(next, server.pending ? server.pending->sent + kAnswerWindow : server.due);
    }
    return next;
}

bool Measurement::done(int64_t now) {
    settle(now);
    return now >= start_ + kMeasurementLength ||
           std::none_of(servers_.begin(), servers_.end(), [](const Server& s) { return s.phase == Phase::asking; });
}

MeasurementResult Measurement::result() const {
    MeasurementResult result;
    std::vector<std::optional<ClockSample>> samples;
    for (const Server& server : servers_) {
        const ServerOutcome outcome = outcomeSoFar(server);
        result.outcomes.push_back(outcome);
        samples.push_back(outcome == ServerOutcome::answered ? server.best : std::nullopt);
        if (outcome != ServerOutcome::notAsked) result.tried += 1;
    }
    result.selection = selectServers(samples);
    return result;
}

void Measurement::settle(int64_t now) {
    const bool over = now >= start_ + kMeasurementLength;
    size_t asking = 0;
    for (Server& server : servers_) {
        if (server.phase != Phase::asking) continue;
        if (server.pending && (over || now - server.pending->sent >= kAnswerWindow)) {
            // Unanswered: the name's next address is asked next.
            server.pending.reset();
            server.address = (server.address + 1) % server.addresses;
        }
        if (!server.pending && (over || !mayAskAgain(server, now))) {
            finish(server, outcomeSoFar(server));
        } else {
            asking += 1;
        }
    }
    // A server whose first request would go after the last moment one may
    // is left waiting: never asked.
    for (Server& server : servers_) {
        if (asking == kServersAtOnce || now > lastRequestAt()) break;
        if (server.phase != Phase::waiting) continue;
        switch (history_.standing(server.server, now)) {
            case ServerHistory::Standing::refused:
                finish(server, ServerOutcome::refused);
                break;
            case ServerHistory::Standing::rateLimited:
                finish(server, ServerOutcome::rateLimited);
                break;
            case ServerHistory::Standing::askable:
                // A name that gave no address has nowhere to be asked.
                if (server.addresses == 0) {
                    finish(server, ServerOutcome::noAnswer);
                    break;
                }
                server.phase = Phase::asking;
                server.due = now;
                asking += 1;
                break;
        }
    }
}

bool Measurement::mayAskAgain(const Server& server, int64_t now) const {
    return server.requests < kMostRequestsPerServer && std::max(server.due, now) <= lastRequestAt();
}

void Measurement::finish(Server& server, ServerOutcome outcome) {
    server.phase = Phase::finished;
    server.outcome = outcome;
    server.pending.reset();
}

ServerOutcome Measurement::outcomeSoFar(const Server& server) {
    switch (server.phase) {
        case Phase::waiting:
            return ServerOutcome::notAsked;
        case Phase::asking:
            return server.best ? ServerOutcome::answered : ServerOutcome::noAnswer;
        case Phase::finished:
            break;
    }
    return server.outcome;
}
