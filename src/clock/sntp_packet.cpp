#include "clock/sntp_packet.h"

namespace {

constexpr ReplyReading kIgnored{ReplyVerdict::ignored, {}};

// Big-endian words, NTP's byte order, at `at`.
template <typename Word>
Word readWord(std::span<const uint8_t, kSntpPacketSize> bytes, size_t at) {
    Word word = 0;
    for (size_t i = 0; i < sizeof(Word); ++i) word = static_cast<Word>(word << 8 | bytes[at + i]);
    return word;
}

template <typename Word>
void writeWord(SntpPacket& bytes, size_t at, Word word) {
    for (size_t i = 0; i < sizeof(Word); ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * (sizeof(Word) - 1 - i)));
}

ReplyReading kiss(uint32_t code) {
    if (code == kissCode("DENY") || code == kissCode("RSTR")) return {ReplyVerdict::refused, {}};
    if (code == kissCode("RATE")) return {ReplyVerdict::rateLimited, {}};
    // Other codes (INIT: the server has no time yet; STEP: its clock just
    // jumped; codes defined after this was written) say at least that the
    // server has no time for us now: asking again within the same burst
    // would only be a nuisance.
    return {ReplyVerdict::stopped, {}};
}

}  // namespace

SntpPacket encodeSntp(const SntpHeader& header) {
    SntpPacket bytes{};
    bytes[0] = static_cast<uint8_t>((header.leap & 0x3) << 6 | (header.version & 0x7) << 3 | (header.mode & 0x7));
    bytes[1] = header.stratum;
    bytes[2] = header.poll;
    bytes[3] = header.precision;
    writeWord(bytes, 4, header.rootDelay);
    writeWord(bytes, 8, header.rootDispersion);
    writeWord(bytes, 12, header.referenceId);
    writeWord(bytes, 16, header.reference);
    writeWord(bytes, 24, header.origin);
    writeWord(bytes, 32, header.receive);
    writeWord(bytes, 40, header.transmit);
    return bytes;
}

SntpHeader decodeSntp(std::span<const uint8_t, kSntpPacketSize> bytes) {
    SntpHeader header;
    header.leap = static_cast<uint8_t>(bytes[0] >> 6);
    header.version = static_cast<uint8_t>(bytes[0] >> 3 & 0x7);
    header.mode = static_cast<uint8_t>(bytes[0] & 0x7);
    header.stratum = bytes[1];
    header.poll = bytes[2];
    header.precision = bytes[3];
    header.rootDelay = readWord<uint32_t>(bytes, 4);
    header.rootDispersion = readWord<uint32_t>(bytes, 8);
    header.referenceId = readWord<uint32_t>(bytes, 12);
    header.reference = readWord<uint64_t>(bytes, 16);
    header.origin = readWord<uint64_t>(bytes, 24);
    header.receive = readWord<uint64_t>(bytes, 32);
    header.transmit = readWord<uint64_t>(bytes, 40);
    return header;
}

SntpPacket sntpRequest(NtpTimestamp identity) {
    SntpHeader header;
    header.version = 4;
    header.mode = kModeClient;
    header.transmit = identity;
    return encodeSntp(header);
}

ReplyReading readSntpReply(std::span<const uint8_t> bytes, bool fromAsked, NtpTimestamp identity) {
    if (!fromAsked || bytes.size() < kSntpPacketSize) return kIgnored;
    const SntpHeader header = decodeSntp(bytes.first<kSntpPacketSize>());
    if (header.mode != kModeServer || (header.version != 3 && header.version != 4)) return kIgnored;
    // The origin must echo our random identity. Anyone can send a packet that
    // seems to come from the server's address; only one that saw our request
    // knows the identity. That goes for a kiss too: a forged DENY would
    // otherwise shut a good server out for as long as the program runs.
    if (header.origin != identity) return kIgnored;
    if (header.stratum == 0) return kiss(header.referenceId);
    // Unsynchronized servers and stratum 16 and up do not know the time. A
    // zero timestamp is none: a server that never set T2 would otherwise put
    // the offset half of 124 years off.
    if (header.leap == kLeapUnsynchronized || header.stratum > 15 || header.receive == 0 || header.transmit == 0)
        return kIgnored;
    // A server whose own error is that large, or whose clock reads no finer
    // than seconds, cannot give a time worth a start to the millisecond.
    // Summed in 64 bits, doubled, so that neither overflows nor rounds.
    if (uint64_t{header.rootDelay} + 2 * uint64_t{header.rootDispersion} > 2 * uint64_t{kMostRootDistance})
        return kIgnored;
    const auto precision = static_cast<int8_t>(header.precision);
    if (precision > kCoarsestPrecision) return kIgnored;
    return {ReplyVerdict::accepted,
            {header.receive, header.transmit, header.rootDelay, header.rootDispersion, header.stratum, precision}};
}
