#pragma once
// The SNTP exchange's packets: the 48-byte header NTP servers speak, the
// request this program sends, and a reply read and judged. A reply is
// trusted only so far as it proves it answers our request; any bytes at all
// may arrive on the socket, and all of them are read without harm.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "clock/ntp_time.h"

inline constexpr size_t kSntpPacketSize = 48;
using SntpPacket = std::array<uint8_t, kSntpPacketSize>;

// Every field of the header, as NTP lays them out: the first byte holds
// the leap indicator (2 bits), the version (3) and the mode (3); the words
// after it are big-endian.
struct SntpHeader {
    uint8_t leap = 0;
    uint8_t version = 0;
    uint8_t mode = 0;
    uint8_t stratum = 0;
    uint8_t poll = 0;
    uint8_t precision = 0;
    uint32_t rootDelay = 0;       // 16.16 seconds
    uint32_t rootDispersion = 0;  // 16.16 seconds
    uint32_t referenceId = 0;     // in a Kiss-o'-Death, four ASCII letters, the first in the high byte
    NtpTimestamp reference = 0;
    NtpTimestamp origin = 0;
    NtpTimestamp receive = 0;
    NtpTimestamp transmit = 0;
};

inline constexpr uint8_t kModeClient = 3;
inline constexpr uint8_t kModeServer = 4;
inline constexpr uint8_t kLeapUnsynchronized = 3;

// The leap indicator, version and mode are cut to their widths.
SntpPacket encodeSntp(const SntpHeader& header);
SntpHeader decodeSntp(std::span<const uint8_t, kSntpPacketSize> bytes);

// A client request, version 4, all zero but its transmit timestamp, which is
// `identity`: a random number the reply must echo as its origin. Sending a
// random number rather than the PC's time tells nobody the PC's clock, and
// makes a reply that did not see the request unguessable. Never 0.
SntpPacket sntpRequest(NtpTimestamp identity);

// Four ASCII letters as a reference id, the way a Kiss-o'-Death carries them.
constexpr uint32_t kissCode(const char (&letters)[5]) {
    return uint32_t{static_cast<uint8_t>(letters[0])} << 24 | uint32_t{static_cast<uint8_t>(letters[1])} << 16 |
           uint32_t{static_cast<uint8_t>(letters[2])} << 8 | uint32_t{static_cast<uint8_t>(letters[3])};
}

// What a measurement takes from an accepted reply.
struct SntpReply {
    NtpTimestamp receive;     // T2: when the server had the request
    NtpTimestamp transmit;    // T3: when it sent the reply
    uint32_t rootDelay;       // 16.16 s: the server's round trip to its reference clock
    uint32_t rootDispersion;  // 16.16 s: the server's own error bound against it
    uint8_t stratum;
    int8_t precision;  // log2 s: how finely the server reads its clock, 2^-20 s for about a microsecond
    bool operator==(const SntpReply&) const = default;
};

enum class ReplyVerdict {
    accepted,     // a server's time, to be used
    ignored,      // not an answer to our request, or one that carries no time that can be true
    refused,      // Kiss-o'-Death DENY or RSTR: never ask this server again
    rateLimited,  // Kiss-o'-Death RATE: ask it less often
    stopped,      // any other Kiss-o'-Death: ask it no more in this measurement
};

struct ReplyReading {
    ReplyVerdict verdict;
    SntpReply reply;  // all zero unless accepted
};

// The most a server may claim as its own error, root delay / 2 + root
// dispersion, and still be used: a server that far from its reference has
// no time worth a timed start (RFC 5905's distance threshold).
inline constexpr uint32_t kMostRootDistance = 3 << 15;  // 1.5 s in 16.16
// The coarsest precision a server may read its clock with: a second.
inline constexpr int8_t kCoarsestPrecision = 0;

// Judges the bytes that came back for a request sent with `identity`.
// `fromAsked`: they came from the address and port the request went to.
// Accepted: at least 48 bytes (more, such as extension fields, are not
// read), mode server, version 3 or 4, the origin equal to `identity`, the
// leap indicator not "unsynchronized", stratum 1 to 15, a receive and a
// transmit timestamp (neither 0), root delay / 2 + root dispersion at most
// 1.5 s and a precision of a second or finer. A Kiss-o'-Death is stratum 0;
// it counts only if it passes the same checks up to the origin (its leap
// indicator is commonly 3, its timestamps need not be set), and its code
// says what it asks: DENY and RSTR to keep away, RATE to ask less often,
// any other code (INIT, STEP, a code not yet defined) at least to be left
// alone for now. Anything else is ignored.
ReplyReading readSntpReply(std::span<const uint8_t> bytes, bool fromAsked, NtpTimestamp identity);
