#include "clock/sntp_client.h"

#include <algorithm>
#include <optional>

#include "core/precise_wait.h"
#include "platform/network.h"

namespace {

// The longest wait between two looks at whether the measurement was given up.
constexpr int64_t kLongestWait = 50 * kUnitsPerSecond / 1000;

struct Peer {
    std::optional<platform::SocketAddress> address;  // the first the name gave; none when it gave none
    std::optional<size_t> socket;
};

}  // namespace

MeasurementResult measureStandardTime(const std::vector<TimeServer>& servers, ServerRefusals& refusals,
                                      const std::atomic<bool>& givenUp) {
    // Every name first, so that no request waits on another's resolving.
    platform::UdpSockets sockets;
    std::vector<Peer> peers(servers.size());
    for (size_t i = 0; i < servers.size() && !givenUp.load(std::memory_order_relaxed); ++i) {
        const std::vector<platform::SocketAddress> found = platform::resolveUdp(servers[i].host, servers[i].port);
        if (found.empty()) continue;
        peers[i].address = found.front();
        peers[i].socket = sockets.open(found.front());
    }
    // T1 and T4 from the most precise clock this Windows offers, as the timed
    // start's wait reads it.
    const PreciseClock clock;
    Measurement measurement(servers, clock.now(), refusals, [] { return platform::unpredictableNumber(); });
    for (;;) {
        int64_t now = clock.now();
        if (givenUp.load(std::memory_order_relaxed) || measurement.done(now)) break;
        while (const std::optional<MeasurementRequest> request = measurement.nextRequest(now)) {
            // A server whose name gave no address, or no socket, gets nothing
            // sent: its request goes unanswered, as an unreachable one's.
            const Peer& peer = peers[request->server];
            if (peer.socket) sockets.send(*peer.socket, *peer.address, request->packet);
            now = clock.now();
        }
        const int64_t wait = std::clamp<int64_t>(measurement.nextDeadline() - now, 0, kLongestWait);
        const std::optional<platform::UdpSockets::Datagram> datagram = sockets.receive(wait);
        if (!datagram) continue;
        const int64_t received = clock.now();
        const auto server = std::find_if(peers.begin(), peers.end(), [&](const Peer& peer) {
            return peer.socket && *peer.socket == datagram->socket;
        });
        if (server == peers.end()) continue;
        const auto index = static_cast<size_t>(server - peers.begin());
        measurement.onReply(index, datagram->bytes, platform::sameEndpoint(datagram->from, *server->address), received);
    }
    return measurement.result();
}
