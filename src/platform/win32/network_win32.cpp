// The network (platform/network.h) through Winsock: names resolved with
// getaddrinfo, datagrams sent with sendto and waited for with select.

#include "platform/network.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// After windows.h (which winsock2.h brings), which it builds on.
#include <ntsecapi.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Winsock started once for the process, on first use, and left to the
// process's end: WSAStartup counts its callers, and the program asks for
// the network so rarely that stopping it in between would gain nothing.
bool winsockStarted() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SocketAddress fromSockaddr(const sockaddr* address, size_t length) {
    SocketAddress result;
    result.length = static_cast<uint32_t>(std::min(length, result.bytes.size()));
    std::memcpy(result.bytes.data(), address, result.length);
    return result;
}

// Sleep takes whole milliseconds: the wait is rounded up, never cut short.
void sleepMicroseconds(int64_t micros) {
    Sleep(static_cast<DWORD>(std::min<int64_t>((micros + 999) / 1000, INFINITE - 1)));
}

int familyOf(const SocketAddress& address) {
    sockaddr header{};
    std::memcpy(&header, address.bytes.data(), std::min<size_t>(sizeof(header), address.bytes.size()));
    return header.sa_family;
}

}  // namespace

bool sameEndpoint(const SocketAddress& a, const SocketAddress& b) {
    const int family = familyOf(a);
    if (family != familyOf(b)) return false;
    if (family == AF_INET && a.length >= sizeof(sockaddr_in) && b.length >= sizeof(sockaddr_in)) {
        sockaddr_in x{}, y{};
        std::memcpy(&x, a.bytes.data(), sizeof(x));
        std::memcpy(&y, b.bytes.data(), sizeof(y));
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (family == AF_INET6 && a.length >= sizeof(sockaddr_in6) && b.length >= sizeof(sockaddr_in6)) {
        sockaddr_in6 x{}, y{};
        std::memcpy(&x, a.bytes.data(), sizeof(x));
        std::memcpy(&y, b.bytes.data(), sizeof(y));
        return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(x.sin6_addr)) == 0 &&
               x.sin6_scope_id == y.sin6_scope_id;
    }
    return false;
}

std::vector<SocketAddress> resolveUdp(const std::string& host, uint16_t port) {
    std::vector<SocketAddress> found;
    if (!winsockStarted()) return found;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) return found;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        found.push_back(fromSockaddr(entry->ai_addr, entry->ai_addrlen));
    }
    freeaddrinfo(list);
    return found;
}

uint64_t unpredictableNumber() {
    uint64_t number = 0;
    // RtlGenRandom, exported as SystemFunction036 since Windows XP.
    if (!RtlGenRandom(&number, sizeof(number))) {
        // No generator: a number nobody chose still tells replies apart,
        // though a forger could then guess it.
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        number = static_cast<uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15u;
    }
    return number;
}

struct UdpSockets::Parts {
    std::vector<SOCKET> sockets;
    ~Parts() {
        for (const SOCKET s : sockets) closesocket(s);
    }
};

UdpSockets::UdpSockets() : parts_(std::make_unique<Parts>()) {}

UdpSockets::~UdpSockets() = default;

std::optional<size_t> UdpSockets::open(const SocketAddress& peer) {
    if (!winsockStarted()) return std::nullopt;
    const SOCKET s = socket(familyOf(peer), SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return std::nullopt;
    parts_->sockets.push_back(s);
    return parts_->sockets.size() - 1;
}

bool UdpSockets::send(size_t socketIndex, const SocketAddress& to, std::span<const uint8_t> bytes) {
    if (socketIndex >= parts_->sockets.size()) return false;
    const int sent = sendto(parts_->sockets[socketIndex], reinterpret_cast<const char*>(bytes.data()),
                            static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(to.bytes.data()),
                            static_cast<int>(to.length));
    return sent == static_cast<int>(bytes.size());
}

std::optional<UdpSockets::Datagram> UdpSockets::receive(int64_t timeoutUnits) {
    const std::vector<SOCKET>& sockets = parts_->sockets;
    const int64_t micros = std::max<int64_t>(0, timeoutUnits / 10);
    // select with no socket fails at once (WSAEINVAL): sleep instead, to the
    // millisecond above.
    if (sockets.empty()) {
        sleepMicroseconds(micros);
        return std::nullopt;
    }
    fd_set readable;
    FD_ZERO(&readable);
    for (const SOCKET s : sockets) FD_SET(s, &readable);
    timeval timeout{static_cast<long>(micros / 1'000'000), static_cast<long>(micros % 1'000'000)};
    // An error returns at once: waited out, so that a socket that fails
    // every select cannot make its caller spin either.
    const int ready = select(0, &readable, nullptr, nullptr, &timeout);
    if (ready == SOCKET_ERROR) sleepMicroseconds(micros);
    if (ready <= 0) return std::nullopt;
    for (size_t i = 0; i < sockets.size(); ++i) {
        if (!FD_ISSET(sockets[i], &readable)) continue;
        char buffer[1024];
        sockaddr_storage from{};
        int fromLength = sizeof(from);
        const int got =
            recvfrom(sockets[i], buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A datagram larger than the buffer is cut, which no reply of ours
        // can be; an error (a port unreachable, say) is no datagram.
        if (got < 0 && WSAGetLastError() != WSAEMSGSIZE) continue;
        const int kept = got < 0 ? static_cast<int>(sizeof(buffer)) : got;
        return Datagram{i, fromSockaddr(reinterpret_cast<const sockaddr*>(&from), static_cast<size_t>(fromLength)),
                        std::vector<uint8_t>(buffer, buffer + kept)};
    }
    return std::nullopt;
}

}  // namespace platform
