// The request's bytes and the reply's verdict: each rule a reply must pass
// (the server's own error and precision among them), each Kiss-o'-Death
// code, and any length of bytes.

#include "clock/sntp_packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr NtpTimestamp kIdentity = 0x0123456789ABCDEF;

// A reply a good stratum-2 server sends to the request with kIdentity.
SntpHeader goodReply() {
    SntpHeader header;
    header.leap = 0;
    header.version = 4;
    header.mode = kModeServer;
    header.stratum = 2;
    header.poll = 6;
    header.precision = 0xE9;  // -23: about 0.1 us
    header.rootDelay = 0x00000B00;
    header.rootDispersion = 0x00000040;
    header.referenceId = 0x0A000001;
    header.reference = 0xEA0B1C2D00000000;
    header.origin = kIdentity;
    header.receive = 0xEA0B1C3080000000;
    header.transmit = 0xEA0B1C3080010000;
    return header;
}

SntpHeader kissOfDeath(const char (&code)[5]) {
    SntpHeader header = goodReply();
    header.leap = kLeapUnsynchronized;
    header.stratum = 0;
    header.referenceId = kissCode(code);
    header.receive = header.transmit = 0;
    return header;
}

ReplyVerdict verdictOf(const SntpHeader& header, bool fromAsked = true) {
    const SntpPacket packet = encodeSntp(header);
    return readSntpReply(packet, fromAsked, kIdentity).verdict;
}

TEST(SntpPacketTest, TheRequestIsAVersion4ClientPacketCarryingOnlyItsIdentity) {
    const SntpPacket request = sntpRequest(kIdentity);
    SntpPacket expected{};
    expected[0] = 0x23;  // leap 0, version 4, mode 3
    const uint8_t identity[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    for (size_t i = 0; i < 8; ++i) expected[40 + i] = identity[i];
    EXPECT_EQ(request, expected);
}

// Each field at its place in the bytes, big-endian, and read back from there.
TEST(SntpPacketTest, FieldsLieWhereNtpPutsThem) {
    std::vector<uint8_t> bytes = {
        0xDC, 0x01, 0x06, 0xE9,                          // leap 3, version 3, mode 4; stratum, poll, precision
        0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x40,  // root delay, root dispersion
        'G',  'P',  'S',  0x00,                          // reference id
        0xEA, 0x0B, 0x1C, 0x2D, 0x00, 0x00, 0x00, 0x01,  // reference
        0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,  // origin
        0xEA, 0x0B, 0x1C, 0x30, 0x80, 0x00, 0x00, 0x00,  // receive
        0xEA, 0x0B, 0x1C, 0x30, 0x80, 0x01, 0x00, 0x00,  // transmit
    };
    const SntpHeader header = decodeSntp(std::span<const uint8_t, kSntpPacketSize>(bytes.data(), kSntpPacketSize));
    EXPECT_EQ(header.leap, 3);
    EXPECT_EQ(header.version, 3);
    EXPECT_EQ(header.mode, 4);
    EXPECT_EQ(header.stratum, 1);
    EXPECT_EQ(header.poll, 6);
    EXPECT_EQ(header.precision, 0xE9);
    EXPECT_EQ(header.rootDelay, 0x00000B00u);
    EXPECT_EQ(header.rootDispersion, 0x00000040u);
    EXPECT_EQ(header.referenceId, 0x47505300u);
    EXPECT_EQ(header.reference, 0xEA0B1C2D00000001u);
    EXPECT_EQ(header.origin, kIdentity);
    EXPECT_EQ(header.receive, 0xEA0B1C3080000000u);
    EXPECT_EQ(header.transmit, 0xEA0B1C3080010000u);
    const SntpPacket encoded = encodeSntp(header);
    EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), bytes);
}

TEST(SntpPacketTest, AnAcceptedReplyGivesTheServersTimesAndErrorTerms) {
    const SntpPacket packet = encodeSntp(goodReply());
    const ReplyReading reading = readSntpReply(packet, true, kIdentity);
    EXPECT_EQ(reading.verdict, ReplyVerdict::accepted);
    EXPECT_EQ(reading.reply, (SntpReply{0xEA0B1C3080000000, 0xEA0B1C3080010000, 0x00000B00, 0x00000040, 2, -23}));
}

TEST(SntpPacketTest, AReplyCountsOnlyIfItPassesEveryRule) {
    struct Case {
        const char* why;
        std::function<void(SntpHeader&)> change;
        ReplyVerdict expected;
        bool fromAsked = true;
    };
    const Case cases[] = {
        {"the good reply", [](SntpHeader&) {}, ReplyVerdict::accepted},
        {"from another address or port", [](SntpHeader&) {}, ReplyVerdict::ignored, false},
        {"version 3 servers are still common", [](SntpHeader& h) { h.version = 3; }, ReplyVerdict::accepted},
        {"version 2 is not spoken", [](SntpHeader& h) { h.version = 2; }, ReplyVerdict::ignored},
        {"version 5 does not exist", [](SntpHeader& h) { h.version = 5; }, ReplyVerdict::ignored},
        {"our own request echoed: mode client", [](SntpHeader& h) { h.mode = kModeClient; }, ReplyVerdict::ignored},
        {"a broadcast, mode 5", [](SntpHeader& h) { h.mode = 5; }, ReplyVerdict::ignored},
        {"a symmetric peer, mode 1", [](SntpHeader& h) { h.mode = 1; }, ReplyVerdict::ignored},
        {"an origin that is not our identity", [](SntpHeader& h) { h.origin ^= 1; }, ReplyVerdict::ignored},
        {"a zero origin", [](SntpHeader& h) { h.origin = 0; }, ReplyVerdict::ignored},
        {"a leap second ahead is still time", [](SntpHeader& h) { h.leap = 1; }, ReplyVerdict::accepted},
        {"a leap second dropped is still time", [](SntpHeader& h) { h.leap = 2; }, ReplyVerdict::accepted},
        {"an unsynchronized server", [](SntpHeader& h) { h.leap = kLeapUnsynchronized; }, ReplyVerdict::ignored},
        {"stratum 1, a reference clock", [](SntpHeader& h) { h.stratum = 1; }, ReplyVerdict::accepted},
        {"stratum 15, the last one", [](SntpHeader& h) { h.stratum = 15; }, ReplyVerdict::accepted},
        {"stratum 16 is unsynchronized", [](SntpHeader& h) { h.stratum = 16; }, ReplyVerdict::ignored},
        {"stratum 255", [](SntpHeader& h) { h.stratum = 255; }, ReplyVerdict::ignored},
        {"no transmit timestamp", [](SntpHeader& h) { h.transmit = 0; }, ReplyVerdict::ignored},
        // Alone, such a server would move the start by decades.
        {"no receive timestamp", [](SntpHeader& h) { h.receive = 0; }, ReplyVerdict::ignored},
        // Root delay / 2 + root dispersion, the server's own error, at most 1.5 s.
        {"1.5 s from its reference, all dispersion",
         [](SntpHeader& h) {
             h.rootDelay = 0;
             h.rootDispersion = 0x18000;
         },
         ReplyVerdict::accepted},
        {"past 1.5 s by 2^-16 s",
         [](SntpHeader& h) {
             h.rootDelay = 0;
             h.rootDispersion = 0x18001;
         },
         ReplyVerdict::ignored},
        {"a 3 s root delay counts half",
         [](SntpHeader& h) {
             h.rootDelay = 0x30000;
             h.rootDispersion = 0;
         },
         ReplyVerdict::accepted},
        {"and with 2^-16 s of dispersion is too far",
         [](SntpHeader& h) {
             h.rootDelay = 0x30000;
             h.rootDispersion = 1;
         },
         ReplyVerdict::ignored},
        {"1 s of each, 1.5 s in all",
         [](SntpHeader& h) {
             h.rootDelay = 0x10000;
             h.rootDispersion = 0x10000;
         },
         ReplyVerdict::accepted},
        {"the widest fields do not wrap", [](SntpHeader& h) { h.rootDelay = h.rootDispersion = 0xFFFFFFFF; },
         ReplyVerdict::ignored},
        {"a clock read to the second", [](SntpHeader& h) { h.precision = 0; }, ReplyVerdict::accepted},
        {"to two seconds: too coarse", [](SntpHeader& h) { h.precision = 1; }, ReplyVerdict::ignored},
        {"to 2^127 s", [](SntpHeader& h) { h.precision = 0x7F; }, ReplyVerdict::ignored},
        {"to 2^-128 s", [](SntpHeader& h) { h.precision = 0x80; }, ReplyVerdict::accepted},
    };
    for (const Case& c : cases) {
        SntpHeader header = goodReply();
        c.change(header);
        EXPECT_EQ(verdictOf(header, c.fromAsked), c.expected) << c.why;
    }
}

TEST(SntpPacketTest, AKissOfDeathCountsOnlyWithAKnownCodeAndOurOrigin) {
    struct Case {
        const char* why;
        SntpHeader header;
        ReplyVerdict expected;
        bool fromAsked = true;
    };
    const auto with = [](SntpHeader header, const std::function<void(SntpHeader&)>& change) {
        change(header);
        return header;
    };
    const Case cases[] = {
        {"DENY: access denied", kissOfDeath("DENY"), ReplyVerdict::refused},
        {"RSTR: access restricted", kissOfDeath("RSTR"), ReplyVerdict::refused},
        {"RATE: asked too often", kissOfDeath("RATE"), ReplyVerdict::rateLimited},
        {"INIT: no time for us yet", kissOfDeath("INIT"), ReplyVerdict::stopped},
        {"STEP: its clock just jumped", kissOfDeath("STEP"), ReplyVerdict::stopped},
        {"a code not defined: at least not now", kissOfDeath("XXXX"), ReplyVerdict::stopped},
        {"codes are upper case: this is another", kissOfDeath("deny"), ReplyVerdict::stopped},
        {"a kiss with leap 0 is one too", with(kissOfDeath("DENY"), [](SntpHeader& h) { h.leap = 0; }),
         ReplyVerdict::refused},
        {"a forged kiss: another origin", with(kissOfDeath("DENY"), [](SntpHeader& h) { h.origin = 0; }),
         ReplyVerdict::ignored},
        {"a forged RATE", with(kissOfDeath("RATE"), [](SntpHeader& h) { h.origin ^= 1ull << 63; }),
         ReplyVerdict::ignored},
        {"a kiss from another address", kissOfDeath("DENY"), ReplyVerdict::ignored, false},
        {"a kiss in mode client", with(kissOfDeath("DENY"), [](SntpHeader& h) { h.mode = kModeClient; }),
         ReplyVerdict::ignored},
        {"a kiss in version 2", with(kissOfDeath("RSTR"), [](SntpHeader& h) { h.version = 2; }), ReplyVerdict::ignored},
    };
    for (const Case& c : cases) EXPECT_EQ(verdictOf(c.header, c.fromAsked), c.expected) << c.why;
}

// The good reply and a DENY cut to every length up to 48 bytes and padded
// beyond it: only the whole header is read, and nothing past the bytes given
// (each in a heap block of exactly its length, where AddressSanitizer
// would see a read past it).
TEST(SntpPacketTest, EveryLengthIsReadSafelyAndOnlyAWholeHeaderCounts) {
    for (const SntpHeader& header : {goodReply(), kissOfDeath("DENY")}) {
        const SntpPacket packet = encodeSntp(header);
        const ReplyVerdict whole = readSntpReply(packet, true, kIdentity).verdict;
        for (size_t length = 0; length <= 60; ++length) {
            const auto bytes = std::make_unique<uint8_t[]>(length);
            for (size_t i = 0; i < length; ++i) bytes[i] = i < kSntpPacketSize ? packet[i] : 0xA5;
            const std::span<const uint8_t> exact(bytes.get(), length);
            const ReplyVerdict expected = length < kSntpPacketSize ? ReplyVerdict::ignored : whole;
            EXPECT_EQ(readSntpReply(exact, true, kIdentity).verdict, expected) << length << " bytes";
        }
    }
}

}  // namespace
