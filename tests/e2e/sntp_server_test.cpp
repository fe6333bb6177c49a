// The harness's SNTP server, which the tests of the program's clock measure
// against, proved from outside: a client of the test's own, plain Winsock
// written from RFC 4330 and sharing no code with the server, asks it over
// 127.0.0.1 and judges the replies. A normal reply carries every field as
// documented; the offset a client measures is the one the server was given,
// its round trip the delays it was given, and an asymmetric path is off by
// half the difference; requests that overlap are each answered at their own
// time; every misbehaviour answers as documented; its clock moves when told
// to; what is no request gets no answer; and the same seed draws the same
// delays.

#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come before it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "support/poll.h"
#include "support/sntp_server.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

using Ntp = uint64_t;  // 32.32 fixed-point seconds since 1900

constexpr int64_t kUnitsPerMs = 10'000;  // system time: 100 ns units
// 1900-01-01 in system time (100 ns units since 1601): 109,207 days.
constexpr int64_t k1900 = int64_t{109'207} * 86'400 * 10'000'000;
constexpr Ntp kSecond = Ntp{1} << 32;
constexpr uint32_t kLoopback = 0x7F000001;

int64_t systemTimeNow() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

// A system time as an NTP timestamp, to the nearest 2^-32 s: all of it
// scaled at once, in 128 bits.
Ntp ntpOf(int64_t systemTime) {
    const unsigned __int128 scaled = static_cast<unsigned __int128>(systemTime - k1900) << 32;
    return static_cast<Ntp>((scaled + 5'000'000) / 10'000'000);
}

// later - earlier, in milliseconds, read as NTP reads a difference: modulo
// 2^64, signed.
double msBetween(Ntp later, Ntp earlier) {
    return static_cast<double>(static_cast<int64_t>(later - earlier)) / 4294967296.0 * 1000.0;
}

// A span of NTP time in 2^-32 s, signed.
int64_t fractionsBetween(Ntp later, Ntp earlier) { return static_cast<int64_t>(later - earlier); }

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Ntp timestampAt(const std::vector<uint8_t>& bytes, size_t at) {
    return Ntp{wordAt(bytes, at)} << 32 | wordAt(bytes, at + 4);
}

// What the client sent: its transmit timestamp, a random identity the reply
// must echo, and when it went (T1).
struct Request {
    Ntp identity = 0;
    int64_t sentAt = 0;
};

// What came back, and when (T4), with the header's fields.
struct Datagram {
    std::vector<uint8_t> bytes;
    uint16_t fromPort = 0;
    int64_t receivedAt = 0;

    int leap() const { return bytes[0] >> 6; }
    int version() const { return (bytes[0] >> 3) & 7; }
    int mode() const { return bytes[0] & 7; }
    int stratum() const { return bytes[1]; }
    int poll() const { return bytes[2]; }
    int precision() const { return static_cast<int8_t>(bytes[3]); }
    uint32_t rootDelay() const { return wordAt(bytes, 4); }
    uint32_t rootDispersion() const { return wordAt(bytes, 8); }
    uint32_t referenceId() const { return wordAt(bytes, 12); }
    Ntp reference() const { return timestampAt(bytes, 16); }
    Ntp origin() const { return timestampAt(bytes, 24); }
    Ntp receive() const { return timestampAt(bytes, 32); }   // T2
    Ntp transmit() const { return timestampAt(bytes, 40); }  // T3
};

struct Exchange {
    Request request;
    Datagram reply;

    Ntp t1() const { return ntpOf(request.sentAt); }
    Ntp t4() const { return ntpOf(reply.receivedAt); }
    // θ = ((T2 - T1) + (T3 - T4)) / 2 and δ = (T4 - T1) - (T3 - T2), in ms.
    double offsetMs() const { return (msBetween(reply.receive(), t1()) + msBetween(reply.transmit(), t4())) / 2; }
    double roundTripMs() const { return msBetween(t4(), t1()) - msBetween(reply.transmit(), reply.receive()); }
};

class Client {
public:
    Client() {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("Winsock did not start");
        socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in local = loopback(0);
        if (socket_ == INVALID_SOCKET || bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
            throw std::runtime_error("no UDP socket on 127.0.0.1");
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        WSACleanup();
    }

    // A request as an SNTP client sends it: all zero but the first byte
    // (leap 0, the version, mode 3), the poll and the transmit timestamp.
    Request ask(uint16_t port, int version = 4, int poll = 6) {
        Request request{identities_() | 1, 0};  // never 0
        std::vector<uint8_t> bytes(48, 0);
        bytes[0] = static_cast<uint8_t>(version << 3 | 3);
        bytes[2] = static_cast<uint8_t>(poll);
        for (int i = 0; i < 8; ++i) bytes[40 + i] = static_cast<uint8_t>(request.identity >> (56 - 8 * i));
        request.sentAt = systemTimeNow();
        send(port, bytes);
        return request;
    }

    void send(uint16_t port, const std::vector<uint8_t>& bytes) {
        const sockaddr_in to = loopback(port);
        const int sent = sendto(socket_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                                reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        if (sent != static_cast<int>(bytes.size())) throw std::runtime_error("sendto failed");
    }

    // The next datagram to arrive within `limit`, or nothing.
    std::optional<Datagram> receive(milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(socket_, &readable);
            timeval timeout{static_cast<long>(left.count() / 1'000'000), static_cast<long>(left.count() % 1'000'000)};
            if (select(0, &readable, nullptr, nullptr, &timeout) == 1) {
                Datagram datagram;
                datagram.bytes.resize(2048);
                sockaddr_in from{};
                int fromLength = sizeof(from);
                const int length = recvfrom(socket_, reinterpret_cast<char*>(datagram.bytes.data()),
                                            static_cast<int>(datagram.bytes.size()), 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
                datagram.receivedAt = systemTimeNow();
                if (length >= 0) {
                    datagram.bytes.resize(static_cast<size_t>(length));
                    datagram.fromPort = ntohs(from.sin_port);
                    return datagram;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        }
    }

    // One request and the reply to it, if one comes within `limit`.
    std::optional<Exchange> exchange(uint16_t port, milliseconds limit = kPromptly, int version = 4, int poll = 6) {
        const Request request = ask(port, version, poll);
        const std::optional<Datagram> reply = receive(limit);
        if (!reply) return std::nullopt;
        return Exchange{request, *reply};
    }

private:
    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    SOCKET socket_ = INVALID_SOCKET;
    std::mt19937_64 identities_{static_cast<uint64_t>(systemTimeNow())};
};

// An exchange, and when the server received its request, as it logged it.
struct LoggedExchange {
    Exchange exchange;
    int64_t receivedAt;

    // The request's way to the server as the server drew it: T2 less the
    // server's clock at receipt (the machine's plus `offsetMs`). Exact: no
    // scheduling is in it.
    double wayOutMs(double offsetMs) const { return msBetween(exchange.reply.receive(), ntpOf(receivedAt)) - offsetMs; }
};

// `count` exchanges one after the other, each with its receipt from the
// server's log; none if one went unanswered, which fails the test.
std::vector<LoggedExchange> exchanges(Client& client, const SntpServer& server, int count) {
    std::vector<Exchange> done;
    for (int i = 0; i < count; ++i) {
        const std::optional<Exchange> one = client.exchange(server.port());
        if (!one) {
            ADD_FAILURE() << "request " << i << " got no reply";
            return {};
        }
        done.push_back(*one);
    }
    const std::vector<int64_t> received = server.requestTimes();
    if (received.size() != done.size()) {
        ADD_FAILURE() << "the server logged " << received.size() << " requests of " << count;
        return {};
    }
    std::vector<LoggedExchange> logged;
    for (size_t i = 0; i < done.size(); ++i) logged.push_back({done[i], received[i]});
    return logged;
}

// The reply times from the server's log, once there are `count`.
std::vector<int64_t> replyTimes(const SntpServer& server, size_t count) {
    return waitForValue([&] { return server.replyTimes(); }, [&](const auto& times) { return times.size() >= count; },
                        kPromptly);
}

// Loopback and scheduling under Wine add a fraction of a millisecond to a
// round trip, and a busy machine more now and then; the best of a few
// exchanges stays within this of what the server was asked for.
constexpr double kToleranceMs = 2.0;
// The server never answers before its time, so a round trip is never
// shorter than asked but for the microsecond between T2 and T3.
constexpr double kNeverEarlyMs = 0.01;
constexpr double kMicrosecondMs = 0.001;

TEST(SntpServer, NormalReplyCarriesEveryFieldAsDocumented) {
    struct Case {
        const char* name;
        int version, poll;
        double offsetMs, rootDelayMs, rootDispersionMs;
    };
    const Case cases[] = {
        {"version 4, the default root fields", 4, 6, 0, 0.5, 1},
        {"version 3, poll 10, offset and root fields of its own", 3, 10, 250.5, 25.5, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SntpServer server(
            {.offsetMs = c.offsetMs, .rootDelayMs = c.rootDelayMs, .rootDispersionMs = c.rootDispersionMs});
        EXPECT_EQ(server.address(), "127.0.0.1:" + std::to_string(server.port()));
        Client client;
        const std::optional<Exchange> done = client.exchange(server.port(), kPromptly, c.version, c.poll);
        ASSERT_TRUE(done.has_value()) << "no reply";
        const Datagram& reply = done->reply;
        ASSERT_EQ(reply.bytes.size(), 48u);
        EXPECT_EQ(reply.fromPort, server.port());
        EXPECT_EQ(reply.leap(), 0);
        EXPECT_EQ(reply.version(), c.version);
        EXPECT_EQ(reply.mode(), 4);
        EXPECT_EQ(reply.stratum(), 2);
        EXPECT_EQ(reply.poll(), c.poll);
        EXPECT_EQ(reply.precision(), -20);
        // 16.16 seconds, to the nearest 2^-16 s.
        EXPECT_EQ(reply.rootDelay(), static_cast<uint32_t>(std::lround(c.rootDelayMs / 1000 * 65536)));
        EXPECT_EQ(reply.rootDispersion(), static_cast<uint32_t>(std::lround(c.rootDispersionMs / 1000 * 65536)));
        EXPECT_EQ(reply.referenceId(), kLoopback);
        EXPECT_EQ(reply.origin(), done->request.identity);
        EXPECT_EQ(reply.reference(), reply.receive() - kSecond);
        EXPECT_NEAR(fractionsBetween(reply.transmit(), reply.receive()), 4295, 1) << "T3 - T2 is not 1 us";

        // The log: one request, received between T1 and T4, and its reply.
        const std::vector<int64_t> received = server.requestTimes();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_GE(received[0], done->request.sentAt);
        EXPECT_LE(received[0], done->reply.receivedAt);
        const std::vector<int64_t> replied = replyTimes(server, 1);
        ASSERT_EQ(replied.size(), 1u);
        EXPECT_GE(replied[0], received[0]);
        EXPECT_LE(replied[0], done->reply.receivedAt);
        // T2 is exactly the server's clock at receipt: the machine's, as the
        // log says it, converted to NTP's count since 1900, plus the offset.
        const int64_t offset = std::llround(c.offsetMs / 1000 * 4294967296.0);
        EXPECT_NEAR(fractionsBetween(reply.receive(), ntpOf(received[0])), offset, 2);
    }
}

TEST(SntpServer, MeasuredOffsetAndRoundTripAreTheAskedOnes) {
    // Every case has both ways drawn alike (no jitter, or one draw for
    // both), so that each exchange's draw is known from its T2: the way out
    // is T2 less the server's clock at receipt, and the way back that plus
    // back - out. Whatever a round trip takes beyond the drawn ways is the
    // machine's: loopback and scheduling, small but for a busy moment.
    struct Case {
        const char* name;
        SntpServerOptions options;
        double offsetMs;  // what a client measures: offset + (out - back) / 2
    };
    const Case cases[] = {
        {"ahead, symmetric path", {.offsetMs = 1234, .outMs = 5, .backMs = 5}, 1234},
        {"behind, symmetric path", {.offsetMs = -500, .outMs = 20, .backMs = 20}, -500},
        {"a fraction of a millisecond, no delay", {.offsetMs = 0.375}, 0.375},
        {"symmetric jitter",
         {.offsetMs = -500.25, .outMs = 20, .backMs = 20, .jitterMs = 8, .sameJitter = true},
         -500.25},
        {"asymmetric path: 10 ms out, 30 ms back", {.outMs = 10, .backMs = 30}, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SntpServerOptions& asked = c.options;
        SntpServer server(asked);
        Client client;
        const std::vector<LoggedExchange> done = exchanges(client, server, 5);
        ASSERT_EQ(done.size(), 5u);
        // Each round trip beyond the ways drawn for it.
        std::vector<double> excess;
        for (const LoggedExchange& one : done) {
            EXPECT_EQ(one.exchange.reply.origin(), one.exchange.request.identity);
            const double out = one.wayOutMs(asked.offsetMs);
            EXPECT_GE(out, asked.outMs - asked.jitterMs - kMicrosecondMs);
            EXPECT_LE(out, asked.outMs + asked.jitterMs + kMicrosecondMs);
            excess.push_back(one.exchange.roundTripMs() - (2 * out + asked.backMs - asked.outMs));
            EXPECT_GE(excess.back(), -kNeverEarlyMs) << "the reply came early";
        }
        // The exchange least disturbed, as a client keeps the one of least
        // round trip: its offset is off by half its excess at most.
        const size_t kept = static_cast<size_t>(std::min_element(excess.begin(), excess.end()) - excess.begin());
        const Exchange& best = done[kept].exchange;
        EXPECT_LE(excess[kept], kToleranceMs);
        EXPECT_NEAR(best.offsetMs(), c.offsetMs, kToleranceMs);
        std::printf("%s: offset %+.3f ms (asked %+.3f), round trip %.3f ms, %.3f ms beyond the drawn ways\n", c.name,
                    best.offsetMs(), c.offsetMs, best.roundTripMs(), excess[kept]);
    }
}

TEST(SntpServer, JitterDrawsEachLegAndRepeatsWithTheSeed) {
    // Each way 30 ms, plus or minus 20, drawn apart.
    constexpr int kRequests = 6;
    struct Ways {
        std::vector<double> out, back;  // ms, as drawn
    };
    // The way out from each reply's T2; the way back from when the server
    // logged the reply due, as a busy machine may send it late. That it went
    // no sooner is checked here, that it goes on time where the machine lets
    // it by the tests of the round trip.
    const auto drawn = [](uint64_t seed) {
        SntpServer server({.outMs = 30, .backMs = 30, .jitterMs = 20, .seed = seed});
        Client client;
        const std::vector<LoggedExchange> done = exchanges(client, server, kRequests);
        const std::vector<int64_t> replied = replyTimes(server, done.size());
        const std::vector<int64_t> due = server.replyDueTimes();
        Ways ways;
        for (size_t i = 0; i < done.size() && i < replied.size() && i < due.size(); ++i) {
            EXPECT_GE(static_cast<double>(replied[i] - due[i]) / kUnitsPerMs, -kNeverEarlyMs) << "reply " << i;
            ways.out.push_back(done[i].wayOutMs(0));
            ways.back.push_back(static_cast<double>(due[i] - done[i].receivedAt) / kUnitsPerMs - ways.out.back());
        }
        return ways;
    };
    const Ways first = drawn(7), again = drawn(7), other = drawn(8);
    for (const Ways* ways : {&first, &again, &other}) {
        ASSERT_EQ(ways->out.size(), size_t{kRequests});
        ASSERT_EQ(ways->back.size(), size_t{kRequests});
    }
    bool legsDiffer = false, otherDiffers = false;
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        for (const double way : {first.out[i], first.back[i]}) {
            EXPECT_GE(way, 10 - kMicrosecondMs);
            EXPECT_LE(way, 50 + kMicrosecondMs);
        }
        EXPECT_NEAR(again.out[i], first.out[i], kMicrosecondMs) << "the same seed drew another way out";
        EXPECT_NEAR(again.back[i], first.back[i], kMicrosecondMs) << "the same seed drew another way back";
        legsDiffer = legsDiffer || std::abs(first.out[i] - first.back[i]) > 4.0;
        otherDiffers = otherDiffers || std::abs(other.out[i] - first.out[i]) > kMicrosecondMs;
    }
    EXPECT_TRUE(legsDiffer) << "each request's two ways were drawn alike";
    EXPECT_TRUE(otherDiffers) << "another seed drew the same ways";
}

TEST(SntpServer, OverlappingRequestsAreEachAnsweredAtTheirOwnTime) {
    // Six requests at once, each way 100 ms give or take 40, one draw for
    // both: replies overtake one another, and each goes at its own time,
    // receipt + twice its way out (known from its T2), not after another.
    SntpServer server({.outMs = 100, .backMs = 100, .jitterMs = 40, .sameJitter = true});
    Client client;
    std::vector<Request> requests;
    for (int i = 0; i < 6; ++i) requests.push_back(client.ask(server.port()));
    struct Arrival {
        size_t request;
        Datagram reply;
    };
    std::vector<Arrival> arrivals;
    for (int i = 0; i < 6; ++i) {
        const std::optional<Datagram> reply = client.receive(kPromptly);
        ASSERT_TRUE(reply.has_value()) << "only " << i << " replies";
        const auto asked = std::find_if(requests.begin(), requests.end(),
                                        [&](const Request& r) { return r.identity == reply->origin(); });
        ASSERT_NE(asked, requests.end()) << "a reply to no request";
        arrivals.push_back({static_cast<size_t>(asked - requests.begin()), *reply});
    }
    // The log has the requests in the order sent, the replies in the order
    // they went, which is the order they arrived.
    const std::vector<int64_t> received = server.requestTimes();
    const std::vector<int64_t> replied = replyTimes(server, arrivals.size());
    ASSERT_EQ(received.size(), requests.size());
    ASSERT_EQ(replied.size(), arrivals.size());
    std::vector<size_t> order;
    int wentLate = 0;
    for (size_t k = 0; k < arrivals.size(); ++k) {
        const Arrival& arrival = arrivals[k];
        SCOPED_TRACE("request " + std::to_string(arrival.request));
        EXPECT_EQ(std::count(order.begin(), order.end(), arrival.request), 0) << "answered twice";
        order.push_back(arrival.request);
        const int64_t receipt = received[arrival.request];
        const double out = msBetween(arrival.reply.receive(), ntpOf(receipt));
        EXPECT_GE(out, 60 - kMicrosecondMs);
        EXPECT_LE(out, 140 + kMicrosecondMs);
        const double lateMs = static_cast<double>(replied[k] - receipt) / kUnitsPerMs - 2 * out;
        EXPECT_GE(lateMs, -kNeverEarlyMs) << "the reply went early";
        // A reply held behind another goes tens of milliseconds late; a busy
        // machine may hold up the server's one thread now and then too.
        if (lateMs > 5.0) {
            ++wentLate;
            std::printf("request %zu: its reply went %.1f ms late\n", arrival.request, lateMs);
        }
        EXPECT_GE(arrival.reply.receivedAt, replied[k]);
    }
    EXPECT_LE(wentLate, 1) << "replies went late: held behind others";
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "no reply overtook another: the draws were all alike";
}

TEST(SntpServer, EachMisbehaviourAnswersAsDocumented) {
    enum class Times {
        server,        // T2 the server's clock, T3 a microsecond later
        echoed,        // both the request's transmit timestamp
        zeroTransmit,  // T2 the server's clock, T3 zero
        zeroReceive,   // T2 zero, T3 the server's clock
        noTransmit,    // T2 the server's clock, no T3 at all
    };
    struct Case {
        SntpMisbehaviour misbehaviour;
        size_t length;  // 0: no reply
        int leap, stratum;
        uint32_t referenceId;
        bool originEchoed;
        Times times;
        bool fromAskedPort;
    };
    constexpr uint32_t kDeny = 0x44454E59, kRstr = 0x52535452, kRate = 0x52415445;  // "DENY", "RSTR", "RATE"
    const Case cases[] = {
        {SntpMisbehaviour::silent, 0, 0, 0, 0, false, Times::server, false},
        {SntpMisbehaviour::deny, 48, 3, 0, kDeny, true, Times::echoed, true},
        {SntpMisbehaviour::rstr, 48, 3, 0, kRstr, true, Times::echoed, true},
        {SntpMisbehaviour::rate, 48, 3, 0, kRate, true, Times::echoed, true},
        {SntpMisbehaviour::wrongOrigin, 48, 0, 2, kLoopback, false, Times::server, true},
        {SntpMisbehaviour::shortReply, 40, 0, 2, kLoopback, true, Times::noTransmit, true},
        {SntpMisbehaviour::leap3, 48, 3, 2, kLoopback, true, Times::server, true},
        {SntpMisbehaviour::stratum16, 48, 0, 16, kLoopback, true, Times::server, true},
        {SntpMisbehaviour::zeroTransmit, 48, 0, 2, kLoopback, true, Times::zeroTransmit, true},
        {SntpMisbehaviour::zeroReceive, 48, 0, 2, kLoopback, true, Times::zeroReceive, true},
        {SntpMisbehaviour::otherPort, 48, 0, 2, kLoopback, true, Times::server, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sntpMisbehaviourName(c.misbehaviour));
        SntpServer server({.misbehaviour = c.misbehaviour});
        Client client;
        const Request request = client.ask(server.port());
        // A reply would come within milliseconds; a silence is waited out a second.
        const std::optional<Datagram> reply = client.receive(c.length == 0 ? 1000ms : kPromptly);
        EXPECT_EQ(server.waitForRequests(1, kPromptly), 1u) << "the server did not see the request";
        if (c.length == 0) {
            EXPECT_FALSE(reply.has_value()) << "it answered";
            EXPECT_TRUE(server.replyTimes().empty());
            continue;
        }
        ASSERT_TRUE(reply.has_value()) << "no reply";
        ASSERT_EQ(reply->bytes.size(), c.length);
        // The bytes before the transmit timestamp a short reply lacks.
        EXPECT_EQ(reply->mode(), 4);
        EXPECT_EQ(reply->version(), 4);
        EXPECT_EQ(reply->leap(), c.leap);
        EXPECT_EQ(reply->stratum(), c.stratum);
        EXPECT_EQ(reply->referenceId(), c.referenceId);
        if (c.originEchoed) {
            EXPECT_EQ(reply->origin(), request.identity);
        } else {
            EXPECT_NE(reply->origin(), request.identity);
        }
        EXPECT_EQ(reply->fromPort == server.port(), c.fromAskedPort) << "from port " << reply->fromPort;
        const Ntp t1 = ntpOf(request.sentAt), t4 = ntpOf(reply->receivedAt);
        if (c.times == Times::echoed) {
            EXPECT_EQ(reply->receive(), request.identity);
            EXPECT_EQ(reply->transmit(), request.identity);
            continue;
        }
        if (c.times == Times::zeroReceive) {
            EXPECT_EQ(reply->receive(), 0u);
            EXPECT_GE(fractionsBetween(reply->transmit(), t1), 0);
            EXPECT_LE(fractionsBetween(reply->transmit(), t4), 0);
            continue;
        }
        EXPECT_GE(fractionsBetween(reply->receive(), t1), 0);
        EXPECT_LE(fractionsBetween(reply->receive(), t4), 0);
        if (c.times == Times::server) {
            EXPECT_NEAR(fractionsBetween(reply->transmit(), reply->receive()), 4295, 1);
        } else if (c.times == Times::zeroTransmit) {
            EXPECT_EQ(reply->transmit(), 0u);
        }
    }
}

// A clock that moves: the first two replies at the offset asked, the ones
// after 40 ms further ahead.
TEST(SntpServer, ItsClockMovesBySetAmountAfterSetRequests) {
    SntpServer server({.offsetMs = 100, .stepMs = 40, .stepAfter = 2});
    Client client;
    const std::vector<LoggedExchange> done = exchanges(client, server, 4);
    ASSERT_EQ(done.size(), 4u);
    for (size_t i = 0; i < done.size(); ++i) {
        EXPECT_NEAR(done[i].wayOutMs(i < 2 ? 100 : 140), 0, kMicrosecondMs) << "reply " << i;
    }
}

TEST(SntpServer, WhatIsNoClientRequestGetsNoReply) {
    // A datagram of the header's size with this first byte (leap 0, version
    // 4, the mode), or a shorter one in client mode.
    struct Case {
        const char* name;
        uint8_t first;
        size_t length;
    };
    const Case cases[] = {
        {"empty", 0x23, 0},
        {"47 bytes in client mode", 0x23, 47},
        {"symmetric active mode (1)", 0x21, 48},
        {"server mode (4)", 0x24, 48},
        {"broadcast mode (5)", 0x25, 48},
        {"mode 0", 0x20, 48},
    };
    SntpServer server;
    Client client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(c.length, 0);
        if (!bytes.empty()) bytes[0] = c.first;
        client.send(server.port(), bytes);
    }
    // The server answers in turn and at once: an answer to any of those
    // would come before the answer to this request.
    const Request request = client.ask(server.port());
    const std::optional<Datagram> reply = client.receive(kPromptly);
    ASSERT_TRUE(reply.has_value()) << "the request after them got no reply";
    EXPECT_EQ(reply->origin(), request.identity) << "something that was no request was answered";
    EXPECT_EQ(server.requests(), 1u);
    EXPECT_FALSE(client.receive(0ms).has_value()) << "a second reply";
}

}  // namespace
