// The reply reader on any bytes at all. The input is a flags byte (bit 0:
// the bytes came from the address asked), the request's identity (8 bytes,
// big-endian) and the bytes that arrived. The verdict is the same on every
// reading; it is the one NTP's rules give, as worked out below from the
// bytes by code of its own; bytes past the header change nothing; and an
// accepted reply written into a fresh packet reads the same. A property that
// fails aborts, and libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "clock/sntp_packet.h"

namespace {

std::span<const uint8_t> input;

[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "sntp reply: %s\ninput (%zu bytes):", property, input.size());
    for (const uint8_t byte : input) std::fprintf(stderr, " %02X", byte);
    std::fprintf(stderr, "\n");
    std::abort();
}

// A big-endian number of `count` bytes at `at`.
uint64_t bigEndian(std::span<const uint8_t> bytes, size_t at, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
    return value;
}

const char* verdictName(ReplyVerdict verdict) {
    switch (verdict) {
        case ReplyVerdict::accepted:
            return "accepted";
        case ReplyVerdict::ignored:
            return "ignored";
        case ReplyVerdict::refused:
            return "refused";
        case ReplyVerdict::rateLimited:
            return "rate limited";
        case ReplyVerdict::stopped:
            return "stopped";
    }
    return "?";
}

// What NTP's rules make of the bytes, read straight from their offsets.
ReplyReading expectedReading(std::span<const uint8_t> bytes, bool fromAsked, NtpTimestamp identity) {
    const ReplyReading ignored{ReplyVerdict::ignored, {}};
    if (!fromAsked || bytes.size() < 48) return ignored;
    const unsigned leap = bytes[0] >> 6, version = (bytes[0] >> 3) & 7, mode = bytes[0] & 7;
    const unsigned stratum = bytes[1];
    if (mode != 4 || (version != 3 && version != 4) || bigEndian(bytes, 24, 8) != identity) return ignored;
    if (stratum == 0) {
        const std::string_view code(reinterpret_cast<const char*>(bytes.data()) + 12, 4);
        if (code == "DENY" || code == "RSTR") return {ReplyVerdict::refused, {}};
        if (code == "RATE") return {ReplyVerdict::rateLimited, {}};
        return {ReplyVerdict::stopped, {}};
    }
    const uint64_t receive = bigEndian(bytes, 32, 8);
    const uint64_t transmit = bigEndian(bytes, 40, 8);
    if (leap == 3 || stratum > 15 || receive == 0 || transmit == 0) return ignored;
    // Root delay / 2 + root dispersion in seconds, exactly as doubles hold
    // 16.16 values, at most 1.5; a precision (a signed byte) of 2^0 s or finer.
    const double rootDelay = static_cast<double>(bigEndian(bytes, 4, 4)) / 65536;
    const double rootDispersion = static_cast<double>(bigEndian(bytes, 8, 4)) / 65536;
    if (rootDelay / 2 + rootDispersion > 1.5) return ignored;
    const auto precision = static_cast<int8_t>(bytes[3]);
    if (precision > 0) return ignored;
    return {ReplyVerdict::accepted,
            {receive, transmit, static_cast<uint32_t>(bigEndian(bytes, 4, 4)),
             static_cast<uint32_t>(bigEndian(bytes, 8, 4)), static_cast<uint8_t>(stratum), precision}};
}

bool same(const ReplyReading& a, const ReplyReading& b) { return a.verdict == b.verdict && a.reply == b.reply; }

// The reading of `bytes` copied into a heap block of exactly their size, so
// that AddressSanitizer sees any read past them.
ReplyReading readCopy(std::span<const uint8_t> bytes, bool fromAsked, NtpTimestamp identity) {
    const auto copy = std::make_unique<uint8_t[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return readSntpReply(std::span<const uint8_t>(copy.get(), bytes.size()), fromAsked, identity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = std::span<const uint8_t>(data, size);
    const bool fromAsked = size > 0 && (data[0] & 1) != 0;
    uint64_t identity = 0;
    for (size_t i = 1; i < 9; ++i) identity = identity << 8 | (i < size ? data[i] : 0);
    const std::span<const uint8_t> bytes = input.subspan(std::min<size_t>(size, 9));

    const ReplyReading reading = readSntpReply(bytes, fromAsked, identity);
    if (!same(readCopy(bytes, fromAsked, identity), reading)) fail("a second reading of the same bytes differs");

    const ReplyReading expected = expectedReading(bytes, fromAsked, identity);
    if (!same(reading, expected)) {
        std::fprintf(stderr, "read as %s, NTP's rules give %s\n", verdictName(reading.verdict),
                     verdictName(expected.verdict));
        fail("the verdict or the reply's fields are not what NTP's rules give");
    }
    if (readCopy(bytes, false, identity).verdict != ReplyVerdict::ignored) {
        fail("bytes from another address were not ignored");
    }
    if (bytes.size() > kSntpPacketSize && !same(readCopy(bytes.first(kSntpPacketSize), fromAsked, identity), reading)) {
        fail("the bytes past the header changed the reading");
    }

    if (reading.verdict != ReplyVerdict::accepted) return 0;
    // The fields it was accepted for, in a packet of our own making: the
    // same reading, with or without bytes after it.
    SntpHeader header;
    header.version = 4;
    header.mode = kModeServer;
    header.stratum = reading.reply.stratum;
    header.precision = static_cast<uint8_t>(reading.reply.precision);
    header.rootDelay = reading.reply.rootDelay;
    header.rootDispersion = reading.reply.rootDispersion;
    header.origin = identity;
    header.receive = reading.reply.receive;
    header.transmit = reading.reply.transmit;
    const SntpPacket packet = encodeSntp(header);
    if (!same(readCopy(packet, true, identity), reading)) fail("the accepted reply, written again, reads otherwise");
    std::vector<uint8_t> longer(packet.begin(), packet.end());
    longer.insert(longer.end(), bytes.begin() + kSntpPacketSize, bytes.end());
    if (!same(readCopy(longer, true, identity), reading))
        fail("written again with its extra bytes, it reads otherwise");
    return 0;
}
