// The fake's platform/network.h: the time servers the test lists, each
// answering on the fake's true time as its clock, delays and misbehaviour
// say; every datagram arrives when its delays are over, and waiting for one
// moves the true time on.

#include <algorithm>
#include <cstring>
#include <string>

#include "clock/ntp_time.h"
#include "clock/sntp_packet.h"
#include "fake/fake_system.h"

namespace platform {

namespace {

// An address is the server's index and a port, in bytes of its own.
SocketAddress addressOf(size_t server, uint16_t port) {
    // Byte 1 holds the low eight bits of the server's index and bytes 2 and 3 the port, high byte
    // first, so server 3 on port 123 gives the bytes 2, 3, 0, 123; serverAt reads the index back
    // from byte 1.
    SocketAddress address;
    address.bytes[0] = 2;
    address.bytes[1] = static_cast<uint8_t>(server);
    address.bytes[2] = static_cast<uint8_t>(port >> 8);
    address.bytes[3] = static_cast<uint8_t>(port);
    address.length = 16;
    return address;
}

// Maps an address made by addressOf back to its server's index. It gives nothing when the first
// byte differs, or when the index is past the end of the list, so a server dropped from the list
// is no longer reached.
std::optional<size_t> serverAt(const SocketAddress& address) {
    const std::vector<fake::TimeServer>& servers = fake::world().timeServers;
    const size_t index = address.bytes[1];
    if (address.bytes[0] != 2 || index >= servers.size()) return std::nullopt;
    return index;
}

// A reply still on its way: the socket it is for, the server address it comes from, its bytes, and
// the true time at which it arrives.
struct InFlight {
    size_t socket;
    SocketAddress from;
    std::vector<uint8_t> bytes;
    int64_t arrives;
};

}  // namespace

// Equal only when both the length and the bytes compare equal. The port sits in bytes 2 and 3, so
// a reply from the next port (otherPort) is a different endpoint.
bool sameEndpoint(const SocketAddress& a, const SocketAddress& b) { return a.length == b.length && a.bytes == b.bytes; }

// Counts every lookup, including one that finds nothing. It returns one address per listed server
// whose host and port match and which is marked to resolve, in list order; an empty result means
// the name did not resolve.
std::vector<SocketAddress> resolveUdp(const std::string& host, uint16_t port) {
    fake::System& state = fake::world();
    ++state.namesResolved;
    std::vector<SocketAddress> found;
    for (size_t i = 0; i < state.timeServers.size(); ++i) {
        const fake::TimeServer& server = state.timeServers[i];
        if (server.host == host && server.port == port && server.resolves) found.push_back(addressOf(i, port));
    }
    return found;
}

// The same sequence in every run: each call adds a fixed constant to a static counter, wrapping
// modulo 2^64, and returns the new value.
uint64_t unpredictableNumber() {
    static uint64_t next = 0x0123456789ABCDEFu;
    return next += 0x9E3779B97F4A7C15u;
}

// Per-instance state: how many sockets have been opened, and the replies not yet received.
struct UdpSockets::Parts {
    size_t opened = 0;
    std::vector<InFlight> inFlight;
};

UdpSockets::UdpSockets() : parts_(std::make_unique<Parts>()) {}

UdpSockets::~UdpSockets() = default;

// Socket numbers count up from 0 on each instance, and a refused open uses no number; the address
// is not looked at.
std::optional<size_t> UdpSockets::open(const SocketAddress&) {
    if (fake::world().socketsRefused) return std::nullopt;
    return parts_->opened++;
}

bool UdpSockets::send(size_t socket, const SocketAddress& to, std::span<const uint8_t> bytes) {
    fake::System& state = fake::world();
    const std::optional<size_t> index = serverAt(to);
    // A datagram to an unknown address, or one shorter than an SNTP packet, vanishes, yet the send
    // still reports success.
    if (!index || bytes.size() < kSntpPacketSize) return true;
    fake::TimeServer& server = state.timeServers[*index];
    // The request is counted and recorded before the hook runs and before silence is checked, so a
    // silent server still shows every request.
    ++server.requests;
    fake::record("sntp request to " + server.host);
    // A copy: the hook may change the servers.
    if (const std::function<void()> hook = state.onTimeRequest) hook();
    using Misbehaviour = fake::TimeServer::Misbehaviour;
    // A silent server queues no reply, so the program's receive can only time out.
    if (server.misbehaviour == Misbehaviour::silent) return true;

    // Only the first packet-sized bytes are decoded; any extra bytes are ignored.
    const SntpHeader request = decodeSntp(bytes.first<kSntpPacketSize>());
    SntpHeader reply;
    reply.version = 4;
    reply.mode = kModeServer;
    reply.stratum = 2;
    reply.precision = static_cast<uint8_t>(server.precision);
    reply.rootDelay = 0x0000'0020;  // about half a millisecond
    reply.rootDispersion = 0x0000'0040;
    // The origin echoes the request's transmit stamp, which is the link a client checks;
    // wrongOrigin below breaks only that link.
    reply.origin = request.transmit;
    // The request reaches the server out units after it was sent. The server stamps on its own
    // clock, the true time plus offset, and transmits 10 units later: now 1000, out 50 and offset
    // 200 give receive 1250 and transmit 1260.
    const int64_t reached = state.now + server.out;
    reply.receive = ntpFromSystemTime(reached + server.offset);
    reply.transmit = ntpFromSystemTime(reached + server.offset + 10);
    // One in the upper 32 bits of the NTP 32.32 format is one second, so the reference lies a
    // second before receive.
    reply.reference = reply.receive - (NtpTimestamp{1} << 32);
    // A kiss-o'-death reply: stratum 0, leap unsynchronized, and the four-letter code as the
    // reference id.
    const auto kiss = [&](const char(&code)[5]) {
        reply.stratum = 0;
        reply.leap = kLeapUnsynchronized;
        reply.referenceId = kissCode(code);
    };
    switch (server.misbehaviour) {
        case Misbehaviour::deny:
            kiss("DENY");
            break;
        case Misbehaviour::rstr:
            kiss("RSTR");
            break;
        case Misbehaviour::rate:
            kiss("RATE");
            break;
        case Misbehaviour::init:
            kiss("INIT");
            break;
        case Misbehaviour::zeroReceive:
            reply.receive = 0;
            break;
        // Raises root delay and dispersion well above the normal reply's values.
        case Misbehaviour::farFromReference:
            reply.rootDelay = 0x0002'0000;
            reply.rootDispersion = 0x0001'0000;
            break;
        case Misbehaviour::wrongOrigin:
            reply.origin = request.transmit + 1;
            break;
        // The leap flag is unsynchronized while the stratum stays 2, unlike a kiss.
        case Misbehaviour::leap3:
            reply.leap = kLeapUnsynchronized;
            break;
        default:
            break;
    }
    const SntpPacket packet = encodeSntp(reply);
    std::vector<uint8_t> sent(packet.begin(), packet.end());
    // Cut to 40 bytes, which is short of a full packet.
    if (server.misbehaviour == Misbehaviour::shortReply) sent.resize(40);
    // With otherPort the reply claims to come from the port after the server's, so it does not
    // match the endpoint the request was sent to.
    const SocketAddress from =
        addressOf(*index, server.misbehaviour == Misbehaviour::otherPort ? server.port + 1 : server.port);
    // The reply arrives back units after it reached the server: reached 1050 and back 30 give
    // arrival at 1080.
    parts_->inFlight.push_back({socket, from, std::move(sent), reached + server.back});
    return true;
}

std::optional<UdpSockets::Datagram> UdpSockets::receive(int64_t timeoutUnits) {
    fake::System& state = fake::world();
    // Every wait is logged with its timeout. The earliest reply is delivered whatever socket it is
    // for, and on a tie min_element picks the one queued first.
    state.networkWaits.push_back(timeoutUnits);
    std::vector<InFlight>& inFlight = parts_->inFlight;
    const auto first = std::min_element(inFlight.begin(), inFlight.end(),
                                        [](const InFlight& a, const InFlight& b) { return a.arrives < b.arrives; });
    // If nothing is due within the timeout, the whole timeout passes on the true time: now 1000,
    // timeout 100 and earliest arrival 1200 leave now at 1100 and return nothing.
    if (first == inFlight.end() || first->arrives > state.now + timeoutUnits) {
        state.now += timeoutUnits;
        return std::nullopt;
    }
    // A reply that is already due is delivered without moving the clock; otherwise time jumps to
    // its arrival.
    state.now = std::max(state.now, first->arrives);
    // The bytes are moved out before the entry is erased, because erasing invalidates first.
    Datagram datagram{first->socket, first->from, std::move(first->bytes)};
    inFlight.erase(first);
    return datagram;
}

}  // namespace platform
