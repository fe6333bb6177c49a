#include "clock/sntp_client.h"

#include <algorithm>
#include <optional>

#include "core/precise_wait.h"
#include "platform/network.h"

namespace {

// The longest wait between two looks at whether the measurement was given up.
constexpr int64_t kLongestWait = 50 * kUnitsPerSecond / 1000;

// A name's address, with a socket of its family; none when the system gave none.
struct Peer {
    platform::SocketAddress address;
    std::optional<size_t> socket;
};

}  // namespace

MeasurementResult measureStandardTime(const std::vector<TimeServer>& servers, ServerHistory& history,
                                      const std::atomic<bool>& givenUp) {
    // Every name first, so that no request waits on another's resolving;
    // every address a name gives, in the order the system prefers them.
    platform::UdpSockets sockets;
    std::vector<std::vector<Peer>> peers(servers.size());
    std::vector<size_t> addresses(servers.size(), 0);
    for (size_t i = 0; i < servers.size() && !givenUp.load(std::memory_order_relaxed); ++i) {
        for (const platform::SocketAddress& found : platform::resolveUdp(servers[i].host, servers[i].port)) {
            peers[i].push_back({found, sockets.open(found)});
        }
        addresses[i] = peers[i].size();
    }
    // T1 and T4 from the most precise clock this Windows offers, as the timed
    // start's wait reads it.
    const PreciseClock clock;
    Measurement measurement(
        servers, clock.now(), history, [] { return platform::unpredictableNumber(); }, addresses);
    // Where each server's latest request went: a reply counts only from there.
    std::vector<const Peer*> asked(servers.size(), nullptr);
    for (;;) {
        int64_t now = clock.now();
        if (givenUp.load(std::memory_order_relaxed) || measurement.done(now)) break;
        while (const std::optional<MeasurementRequest> request = measurement.nextRequest(now)) {
            // An address with no socket gets nothing sent: its request goes
            // unanswered, as an unreachable one's, and the next goes on.
            const Peer& peer = peers[request->server][request->address];
            asked[request->server] = &peer;
            if (peer.socket) sockets.send(*peer.socket, peer.address, request->packet);
            now = clock.now();
        }
        const int64_t wait = std::clamp<int64_t>(measurement.nextDeadline() - now, 0, kLongestWait);
        const std::optional<platform::UdpSockets::Datagram> datagram = sockets.receive(wait);
        if (!datagram) continue;
        const int64_t received = clock.now();
        for (size_t server = 0; server < peers.size(); ++server) {
            for (const Peer& peer : peers[server]) {
                if (!peer.socket || *peer.socket != datagram->socket) continue;
                const bool fromAsked = asked[server] == &peer && platform::sameEndpoint(datagram->from, peer.address);
                measurement.onReply(server, datagram->bytes, fromAsked, received);
            }
        }
    }
    return measurement.result();
}
