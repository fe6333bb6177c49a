#pragma once
// The network, as far as the program uses it: a time server's name resolved,
// and a few UDP datagrams to it and back. Used only while the user has the
// standard time measured (对时), from a thread that is not the window's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A socket address (IPv4 or IPv6) as the system keeps it: opaque bytes.
struct SocketAddress {
    std::array<uint8_t, 28> bytes{};  // a sockaddr_in or sockaddr_in6
    uint32_t length = 0;
};
// The same family, address and port, whatever else the two structures hold
// (a flow label, padding): a reply came from where its request went.
bool sameEndpoint(const SocketAddress& a, const SocketAddress& b);

// The host's addresses for UDP to `port`, IPv4 and IPv6, in the order the
// system prefers them (getaddrinfo); empty when the name does not resolve.
// Blocks while it asks the name servers, which may take seconds.
std::vector<SocketAddress> resolveUdp(const std::string& host, uint16_t port);

// 64 bits from the system's cryptographic generator: a request's identity,
// which must not be guessed by whoever would forge its reply.
uint64_t unpredictableNumber();

// Several UDP sockets, one for each server talked to, waited on together.
class UdpSockets {
public:
    UdpSockets();
    ~UdpSockets();
    UdpSockets(const UdpSockets&) = delete;
    UdpSockets& operator=(const UdpSockets&) = delete;

    // A socket of the address family of `peer`; its index, or nothing when
    // the system gives none.
    std::optional<size_t> open(const SocketAddress& peer);
    // False when the system did not take the datagram.
    bool send(size_t socket, const SocketAddress& to, std::span<const uint8_t> bytes);

    struct Datagram {
        size_t socket;
        SocketAddress from;
        std::vector<uint8_t> bytes;  // as much as arrived, up to 1 KB
    };
    // The next datagram that arrived on any of them, waiting at most
    // `timeoutUnits` (100 ns); nothing when none came. With no socket open
    // nothing can come, and it waits the whole time: a caller's loop of
    // receives never spins.
    std::optional<Datagram> receive(int64_t timeoutUnits);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
