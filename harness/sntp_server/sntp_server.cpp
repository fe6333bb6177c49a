// SNTP server: answers time requests on UDP 127.0.0.1 like a time server
// whose clock runs a known offset from this machine's, over a path of known
// delays, so that a test or the benchmark can tell how right a client's
// measurement is. It can also answer badly in each of the ways a real server
// or an attacker does, so that a client's refusals can be seen at work.
//
// Usage: sntp_server (--port-file PATH | --port N) [--offset-ms X]
//                    [--out-ms A] [--back-ms B] [--jitter-ms J] [--same-jitter]
//                    [--seed N] [--root-delay-ms R] [--root-dispersion-ms D]
//                    [--step-ms S --step-after N]
//                    [--misbehave MODE] [--log PATH] [--lifetime-ms N]
//   --port-file     binds an ephemeral port (0), so that servers never
//                   collide, and once bound writes its number and a newline
//                   to PATH: into PATH.tmp first, then renamed, so a reader
//                   never sees half of it
//   --port          binds port N instead
//   --offset-ms     the server's clock is the machine's precise clock
//                   (GetSystemTimePreciseAsFileTime) plus X ms; X may be
//                   fractional and negative (0)
//   --out-ms        a request is taken to have reached the server A ms after
//                   it was received (0)
//   --back-ms       and the reply leaves B ms after that (0). The receive
//                   timestamp T2 is the server's clock at receipt + A, the
//                   transmit timestamp T3 a microsecond later, and the reply
//                   goes at receipt + A + B of real time. A client so sees a
//                   round trip of A + B and an offset of X + (A - B) / 2
//   --jitter-ms     each leg is A or B plus a uniform draw in [-J, J],
//                   each leg no less than 0 (0)
//   --same-jitter   one draw for both legs of a request: a symmetric path,
//                   whose offset stays X
//   --seed          seeds the draws, so that a run is repeated exactly (1)
//   --root-delay-ms, --root-dispersion-ms
//                   the reply's root delay and root dispersion (0.5 and 1)
//   --step-ms, --step-after
//                   the server's clock moves S ms ahead (behind, when
//                   negative) once it has answered N requests: the replies
//                   to the first N carry the offset X, all later ones X + S,
//                   as a server whose clock the PC's drifts from (0 and 0)
//   --misbehave     answers every request badly, in one way:
//                     silent         never answers
//                     deny, rstr, rate
//                                    Kiss-o'-Death: leap indicator 3, stratum
//                                    0, the code (DENY, RSTR, RATE) as the
//                                    reference id, the origin echoing the
//                                    request's transmit timestamp, and that
//                                    same value as receive and transmit
//                                    timestamp, as servers that carry no time
//                                    in a kiss do (a client that took it for
//                                    time would be wildly off)
//                     wrong-origin   an origin timestamp one 2^-32 s off the
//                                    request's transmit timestamp: only an
//                                    exact comparison rejects it
//                     short          the first 40 bytes of a reply, without
//                                    its transmit timestamp
//                     leap3          leap indicator 3, not synchronised
//                     stratum16      stratum 16, not synchronised
//                     zero-transmit  a transmit timestamp of 0
//                     zero-receive   a receive timestamp of 0
//                     other-port     a normal reply, sent from another socket
//                                    of the server's, so from another port
//                                    than the one asked
//   --log           one line per datagram received and per reply sent,
//                   written through at once; TIME is the machine's precise
//                   clock (not the server's), in 100 ns units since 1601 as
//                   FILETIME counts them, in decimal:
//                     request HOST:PORT TIME   a request, TIME when received
//                     reply HOST:PORT TIME DUE its reply, TIME just before it went,
//                                              DUE when it was to go: receipt +
//                                              both legs as drawn
//                     ignored HOST:PORT TIME LENGTH
//                                              a datagram that is no request
//   --lifetime-ms   ends by itself after N ms (otherwise runs until ended)
//
// A normal reply: leap indicator 0, the request's version, mode 4 (server),
// stratum 2, the request's poll, precision -20 (about a microsecond), the
// reference id 127.0.0.1, the reference timestamp a second before T2, the
// origin timestamp the request's transmit timestamp, then T2 and T3.
// Datagrams shorter than 48 bytes or not in client mode (3) are ignored.
// Replies wait in a queue ordered by when they are due, so requests may
// overlap; each goes at its time to within a few microseconds where the
// system wakes the server in time: the server sleeps until 2 ms before and
// then spins on the precise clock.
//
// Exit codes: 0 at the end of its lifetime, 1 when the socket or a file
// cannot be had, 2 for bad options.

#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come before it.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/scoped_win.h"
#include "portable/sntp_misbehaviour.h"

namespace {

using Ntp = uint64_t;  // 32.32 fixed-point seconds since 1900 (era 0, wrapping as NTP does)

constexpr int64_t kUnitsPerSecond = 10'000'000;  // FILETIME: 100 ns units
constexpr int64_t kUnitsPerMs = 10'000;
// From 1601-01-01 to 1900-01-01: 299 years, 72 of them leap years.
constexpr int64_t kSecondsFrom1601To1900 = 9'435'484'800;
constexpr size_t kHeaderSize = 48;
constexpr size_t kShortLength = 40;
constexpr uint8_t kModeClient = 3;
constexpr uint8_t kModeServer = 4;
constexpr uint8_t kStratum = 2;
constexpr int8_t kPrecision = -20;             // 2^-20 s, about a microsecond
constexpr uint32_t kReferenceId = 0x7F000001;  // 127.0.0.1
constexpr Ntp kOneSecond = Ntp{1} << 32;
// How long before a reply is due the server stops sleeping and spins.
constexpr int64_t kSpinLead = 2 * kUnitsPerMs;
// While spinning, how often it looks at the socket (each look asks the system).
constexpr int64_t kSocketLookEvery = 500;  // 50 us

struct Options {
    const wchar_t* portFile = nullptr;
    std::optional<unsigned> port;
    double offsetMs = 0;
    double outMs = 0;
    double backMs = 0;
    double jitterMs = 0;
    bool sameJitter = false;
    uint64_t seed = 1;
    double rootDelayMs = 0.5;
    double rootDispersionMs = 1;
    double stepMs = 0;
    uint64_t stepAfter = 0;
    SntpMisbehaviour misbehaviour = SntpMisbehaviour::none;
    const wchar_t* log = nullptr;
    std::optional<int64_t> lifetimeMs;
};

// The machine's clock: 100 ns units since 1601.
int64_t preciseNow() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

// The NTP timestamp of a FILETIME instant, to the nearest 2^-32 s: whole
// seconds since 1900, and the 100 ns units left over scaled to 2^-32 s
// (below 2^24 units, so the product fits in 64 bits).
Ntp ntpOf(int64_t units) {
    const int64_t seconds = units / kUnitsPerSecond - kSecondsFrom1601To1900;
    const uint64_t rest = static_cast<uint64_t>(units % kUnitsPerSecond);
    const uint64_t fraction = ((rest << 32) + kUnitsPerSecond / 2) / kUnitsPerSecond;
    return (static_cast<uint64_t>(seconds) << 32) + fraction;  // the era's seconds wrap modulo 2^32
}

// Milliseconds as a signed 32.32 span, to the nearest 2^-32 s (exact in a
// double for any span below days).
int64_t ntpSpanOfMs(double ms) { return std::llround(ms / 1000.0 * 4294967296.0); }

// Milliseconds as 100 ns units of real time.
int64_t unitsOfMs(double ms) { return std::llround(ms * kUnitsPerMs); }

// Milliseconds as an unsigned 16.16 duration, the root fields' format.
uint32_t shortFormatOfMs(double ms) {
    return static_cast<uint32_t>(std::clamp<long long>(std::llround(ms / 1000.0 * 65536.0), 0, 0xFFFFFFFFll));
}

void putWord(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

void putTimestamp(uint8_t* at, Ntp value) {
    putWord(at, static_cast<uint32_t>(value >> 32));
    putWord(at + 4, static_cast<uint32_t>(value));
}

Ntp timestampAt(const uint8_t* at) {
    Ntp value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | at[i];
    return value;
}

// A reply waiting for its time.
struct Pending {
    int64_t due;        // real time (FILETIME units) when it goes
    uint64_t sequence;  // requests due at the same time go in the order they came
    sockaddr_in to;
    std::array<uint8_t, kHeaderSize> bytes;
    size_t length;
    bool operator>(const Pending& other) const {
        return due != other.due ? due > other.due : sequence > other.sequence;
    }
};

class Server {
public:
    Server(const Options& options, SOCKET socket, SOCKET otherSocket, HANDLE log)
        : options_(options), socket_(socket), otherSocket_(otherSocket), log_(log), random_(options.seed) {}

    // Serves until `end` (real time).
    void run(int64_t end) {
        for (;;) {
            int64_t now = preciseNow();
            while (!pending_.empty() && pending_.top().due <= now) {
                send(pending_.top());
                pending_.pop();
                now = preciseNow();
            }
            if (now >= end) return;
            int64_t sleepUntil = std::min(end, now + 1000 * kUnitsPerMs);
            if (!pending_.empty()) sleepUntil = std::min(sleepUntil, pending_.top().due - kSpinLead);
            if (sleepUntil > now) {
                if (waitForSocket(sleepUntil - now)) receiveAll();
            } else {
                spinToNextDue();
            }
        }
    }

private:
    // Whether a datagram is waiting, after waiting up to `units` for one.
    bool waitForSocket(int64_t units) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        const int64_t micros = units / 10;
        timeval timeout{static_cast<long>(micros / 1'000'000), static_cast<long>(micros % 1'000'000)};
        return select(0, &readable, nullptr, nullptr, &timeout) == 1;
    }

    // Spins on the clock until the first pending reply is due, taking in
    // what arrives meanwhile (which may be due sooner).
    void spinToNextDue() {
        int64_t lookedAt = 0;
        for (int64_t now = preciseNow(); !pending_.empty() && now < pending_.top().due; now = preciseNow()) {
            if (now - lookedAt >= kSocketLookEvery) {
                lookedAt = now;
                if (waitForSocket(0)) receiveAll();
            }
        }
    }

    void receiveAll() {
        for (;;) {
            std::array<uint8_t, 2048> buffer;
            sockaddr_in from{};
            int fromLength = sizeof(from);
            const int length =
                recvfrom(socket_, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0,
                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            const int64_t received = preciseNow();
            if (length == SOCKET_ERROR) {
                // WSAECONNRESET says an earlier reply found no one listening;
                // WSAEMSGSIZE a datagram larger than any request. Neither
                // stops the server.
                const int error = WSAGetLastError();
                if (error == WSAECONNRESET || error == WSAEMSGSIZE) continue;
                return;  // WSAEWOULDBLOCK: nothing more waiting
            }
            handle(buffer.data(), static_cast<size_t>(length), from, received);
        }
    }

    void handle(const uint8_t* request, size_t length, const sockaddr_in& from, int64_t received) {
        if (length < kHeaderSize || (request[0] & 7) != kModeClient) {
            logLine("ignored", from, received, std::to_string(length));
            return;
        }
        logLine("request", from, received);
        if (options_.misbehaviour == SntpMisbehaviour::silent) return;

        double out = options_.outMs;
        double back = options_.backMs;
        if (options_.jitterMs > 0) {
            std::uniform_real_distribution<double> jitter(-options_.jitterMs, options_.jitterMs);
            const double first = jitter(random_);
            out += first;
            back += options_.sameJitter ? first : jitter(random_);
        }
        out = std::max(out, 0.0);
        back = std::max(back, 0.0);

        const Ntp requestTransmit = timestampAt(request + 40);
        const double offsetMs = options_.offsetMs + (requestsAnswered_++ >= options_.stepAfter ? options_.stepMs : 0);
        const Ntp t2 = ntpOf(received) + static_cast<uint64_t>(ntpSpanOfMs(offsetMs + out));
        const Ntp t3 = t2 + static_cast<uint64_t>(ntpSpanOfMs(0.001));

        uint8_t leap = 0;
        uint8_t stratum = kStratum;
        uint32_t referenceId = kReferenceId;
        Ntp reference = t2 - kOneSecond;
        Ntp origin = requestTransmit;
        Ntp receive = t2;
        Ntp transmit = t3;
        size_t replyLength = kHeaderSize;
        if (const char* kiss = kissCode()) {
            leap = 3;
            stratum = 0;
            referenceId = uint32_t{static_cast<uint8_t>(kiss[0])} << 24 |
                          uint32_t{static_cast<uint8_t>(kiss[1])} << 16 | uint32_t{static_cast<uint8_t>(kiss[2])} << 8 |
                          uint32_t{static_cast<uint8_t>(kiss[3])};
            reference = 0;
            receive = transmit = requestTransmit;
        }
        switch (options_.misbehaviour) {
            case SntpMisbehaviour::wrongOrigin:
                origin ^= 1;
                break;
            case SntpMisbehaviour::shortReply:
                replyLength = kShortLength;
                break;
            case SntpMisbehaviour::leap3:
                leap = 3;
                break;
            case SntpMisbehaviour::stratum16:
                stratum = 16;
                break;
            case SntpMisbehaviour::zeroTransmit:
                transmit = 0;
                break;
            case SntpMisbehaviour::zeroReceive:
                receive = 0;
                break;
            default:
                break;
        }

        Pending reply{received + unitsOfMs(out + back), sequence_++, from, {}, replyLength};
        uint8_t* bytes = reply.bytes.data();
        const uint8_t version = (request[0] >> 3) & 7;
        bytes[0] = static_cast<uint8_t>(leap << 6 | version << 3 | kModeServer);
        bytes[1] = stratum;
        bytes[2] = request[2];  // poll
        bytes[3] = static_cast<uint8_t>(kPrecision);
        putWord(bytes + 4, shortFormatOfMs(options_.rootDelayMs));
        putWord(bytes + 8, shortFormatOfMs(options_.rootDispersionMs));
        putWord(bytes + 12, referenceId);
        putTimestamp(bytes + 16, reference);
        putTimestamp(bytes + 24, origin);
        putTimestamp(bytes + 32, receive);
        putTimestamp(bytes + 40, transmit);
        pending_.push(reply);
    }

    const char* kissCode() const {
        switch (options_.misbehaviour) {
            case SntpMisbehaviour::deny:
                return "DENY";
            case SntpMisbehaviour::rstr:
                return "RSTR";
            case SntpMisbehaviour::rate:
                return "RATE";
            default:
                return nullptr;
        }
    }

    void send(const Pending& reply) {
        const SOCKET from = options_.misbehaviour == SntpMisbehaviour::otherPort ? otherSocket_ : socket_;
        const int64_t sent = preciseNow();
        sendto(from, reinterpret_cast<const char*>(reply.bytes.data()), static_cast<int>(reply.length), 0,
               reinterpret_cast<const sockaddr*>(&reply.to), sizeof(reply.to));
        logLine("reply", reply.to, sent, std::to_string(reply.due));
    }

    void logLine(const char* kind, const sockaddr_in& peer, int64_t time, const std::string& extra = {}) {
        if (log_ == nullptr) return;
        char host[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &peer.sin_addr, host, sizeof(host));
        std::string line =
            std::string(kind) + " " + host + ":" + std::to_string(ntohs(peer.sin_port)) + " " + std::to_string(time);
        if (!extra.empty()) line += " " + extra;
        line += "\n";
        DWORD written = 0;
        // Unbuffered: a reader sees the line as soon as this returns.
        WriteFile(log_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

    const Options& options_;
    SOCKET socket_;
    SOCKET otherSocket_;
    HANDLE log_;
    std::mt19937_64 random_;
    uint64_t sequence_ = 0;
    uint64_t requestsAnswered_ = 0;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> pending_;
};

bool parseDouble(const wchar_t* text, double& value) {
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(text, &end);
    if (end == text || *end != L'\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseUnsigned(const wchar_t* text, uint64_t& value) {
    wchar_t* end = nullptr;
    if (*text == L'-') return false;
    const unsigned long long parsed = std::wcstoull(text, &end, 10);
    if (end == text || *end != L'\0') return false;
    value = parsed;
    return true;
}

// Names are ASCII: a wide one narrowed character by character.
std::optional<SntpMisbehaviour> misbehaviourNamed(const std::wstring& name) {
    std::string narrow;
    for (const wchar_t c : name) {
        if (c > 0x7F) return std::nullopt;
        narrow += static_cast<char>(c);
    }
    return sntpMisbehaviourNamed(narrow);
}

bool parseOptions(int count, wchar_t** args, Options& options) {
    for (int i = 1; i < count; ++i) {
        const std::wstring name = args[i];
        const bool hasValue = i + 1 < count;
        double* number = name == L"--offset-ms"            ? &options.offsetMs
                         : name == L"--out-ms"             ? &options.outMs
                         : name == L"--back-ms"            ? &options.backMs
                         : name == L"--jitter-ms"          ? &options.jitterMs
                         : name == L"--root-delay-ms"      ? &options.rootDelayMs
                         : name == L"--root-dispersion-ms" ? &options.rootDispersionMs
                         : name == L"--step-ms"            ? &options.stepMs
                                                           : nullptr;
        if (number != nullptr && hasValue) {
            if (!parseDouble(args[++i], *number)) return false;
        } else if (name == L"--port-file" && hasValue) {
            options.portFile = args[++i];
        } else if (name == L"--port" && hasValue) {
            uint64_t port = 0;
            if (!parseUnsigned(args[++i], port) || port > 65535) return false;
            options.port = static_cast<unsigned>(port);
        } else if (name == L"--seed" && hasValue) {
            if (!parseUnsigned(args[++i], options.seed)) return false;
        } else if (name == L"--step-after" && hasValue) {
            if (!parseUnsigned(args[++i], options.stepAfter)) return false;
        } else if (name == L"--lifetime-ms" && hasValue) {
            uint64_t lifetime = 0;
            if (!parseUnsigned(args[++i], lifetime)) return false;
            options.lifetimeMs = static_cast<int64_t>(lifetime);
        } else if (name == L"--misbehave" && hasValue) {
            const std::optional<SntpMisbehaviour> misbehaviour = misbehaviourNamed(args[++i]);
            if (!misbehaviour) return false;
            options.misbehaviour = *misbehaviour;
        } else if (name == L"--log" && hasValue) {
            options.log = args[++i];
        } else if (name == L"--same-jitter") {
            options.sameJitter = true;
        } else {
            return false;
        }
    }
    // One way to the port, and delays no less than nothing.
    return (options.portFile != nullptr) != options.port.has_value() && options.outMs >= 0 && options.backMs >= 0 &&
           options.jitterMs >= 0 && options.rootDelayMs >= 0 && options.rootDispersionMs >= 0;
}

// A UDP socket on 127.0.0.1:`port` that never blocks; INVALID_SOCKET on failure.
SOCKET bindLoopback(unsigned port) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    u_long nonBlocking = 1;
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

unsigned boundPort(SOCKET s) {
    sockaddr_in address{};
    int length = sizeof(address);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// Writes the port into `path` whole: a temporary file beside it, renamed.
bool writePortFile(const wchar_t* path, unsigned port) {
    const std::wstring temporary = std::wstring(path) + L".tmp";
    const std::string text = std::to_string(port) + "\n";
    {
        const ScopedHandle file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size()) {
            return false;
        }
    }
    return MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) != 0;
}

// Closes the sockets and Winsock on every way out.
struct Winsock {
    bool started = false;
    std::vector<SOCKET> sockets;
    Winsock() {
        WSADATA data{};
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Winsock() {
        for (const SOCKET s : sockets) closesocket(s);
        if (started) WSACleanup();
    }
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;
};

}  // namespace

int wmain(int count, wchar_t** args) {
    Options options;
    if (!parseOptions(count, args, options)) {
        std::fputs(
            "usage: sntp_server (--port-file PATH | --port N) [--offset-ms X] [--out-ms A] [--back-ms B]\n"
            "       [--jitter-ms J] [--same-jitter] [--seed N] [--root-delay-ms R] [--root-dispersion-ms D]\n"
            "       [--step-ms S --step-after N]\n"
            "       [--misbehave silent|deny|rstr|rate|wrong-origin|short|leap3|stratum16|zero-transmit|zero-receive|\n"
            "                    other-port]\n"
            "       [--log PATH] [--lifetime-ms N]\n",
            stderr);
        return 2;
    }
    const int64_t end =
        options.lifetimeMs ? preciseNow() + *options.lifetimeMs * kUnitsPerMs : std::numeric_limits<int64_t>::max();

    Winsock winsock;
    if (!winsock.started) {
        std::fputs("sntp_server: Winsock did not start\n", stderr);
        return 1;
    }
    const SOCKET socket = bindLoopback(options.port.value_or(0));
    const SOCKET otherSocket = bindLoopback(0);
    for (const SOCKET s : {socket, otherSocket}) {
        if (s != INVALID_SOCKET) winsock.sockets.push_back(s);
    }
    if (socket == INVALID_SOCKET || otherSocket == INVALID_SOCKET) {
        std::fprintf(stderr, "sntp_server: cannot bind 127.0.0.1:%u (error %d)\n", options.port.value_or(0),
                     WSAGetLastError());
        return 1;
    }
    ScopedHandle log;
    if (options.log != nullptr) {
        log.reset(CreateFileW(options.log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!log) {
            std::fputs("sntp_server: cannot open the log\n", stderr);
            return 1;
        }
    }
    // Last: whoever reads the port may send at once, and is logged.
    if (options.portFile != nullptr && !writePortFile(options.portFile, boundPort(socket))) {
        std::fputs("sntp_server: cannot write the port file\n", stderr);
        return 1;
    }
    Server(options, socket, otherSocket, log.get()).run(end);
    return 0;
}
