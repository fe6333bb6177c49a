// The measurement's schedule, played against simulated servers on a
// simulated clock: when requests go and to which of a name's addresses,
// which replies count, when it ends, what it tells the servers' history,
// and the result it gives.

#include "clock/measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMs = 10'000;
constexpr int64_t kStart = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC

// What a simulated server does with one request.
struct Answer {
    int64_t out = 10 * kMs;  // the request's time on the way
    int64_t back = 10 * kMs;
    int64_t offset = 0;          // the server's clock minus the PC's
    uint32_t kiss = 0;           // a Kiss-o'-Death code instead of the time
    bool fromElsewhere = false;  // arrives from another address
    NtpTimestamp origin = 0;     // echoed instead of the request's identity, when not 0
    int64_t held = 0;            // T3 - T2 as the server's clock says, though it answers at once
};
// Its answer to its `request`th request (from 0), sent to its name's
// `address`th address, or none.
using Behaviour = std::function<std::optional<Answer>(int request, size_t address)>;

const Behaviour kSilent = [](int, size_t) { return std::nullopt; };
Behaviour always(Answer answer) {
    return [answer](int, size_t) { return answer; };
}
Answer roundTrip(int64_t ms, int64_t offset = 0) { return {ms * kMs / 2, ms * kMs - ms * kMs / 2, offset}; }

// The bound of a lone server's sample over a round trip of `ms`: half of it,
// the precisions (the simulated server's 2^-20 s, 10 units, and the PC's)
// and the drift over it.
int64_t boundOfTrip(int64_t ms) { return ms * kMs / 2 + 10 + kPcClockPrecision + driftOver(ms * kMs); }

std::vector<TimeServer> serversNamed(std::initializer_list<const char*> hosts) {
    std::vector<TimeServer> servers;
    for (const char* host : hosts) servers.push_back({host, 123, host});
    return servers;
}

struct Sent {
    size_t server;
    int64_t ms;  // after the start
    size_t address = 0;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << "server " << sent.server << " at " << sent.ms << " ms, address " << sent.address;
}

struct Played {
    std::vector<Sent> sent;
    int64_t doneMs;
    MeasurementResult result;
    std::vector<NtpTimestamp> identities;
};

SntpPacket replyTo(NtpTimestamp identity, const Answer& answer, int64_t arrived) {
    SntpHeader header;
    header.version = 4;
    header.mode = kModeServer;
    header.stratum = 2;
    header.precision = static_cast<uint8_t>(-20);
    header.origin = answer.origin != 0 ? answer.origin : identity;
    header.receive = ntpFromSystemTime(arrived + answer.offset);
    header.transmit = ntpFromSystemTime(arrived + answer.offset + answer.held);
    if (answer.kiss != 0) {
        header.stratum = 0;
        header.leap = kLeapUnsynchronized;
        header.referenceId = answer.kiss;
    }
    return encodeSntp(header);
}

// Plays a measurement to its end: sends what is due, delivers each reply
// when it arrives, and otherwise moves the clock to the next deadline.
Played play(const std::vector<TimeServer>& servers, const std::vector<Behaviour>& behaviours, ServerHistory& history,
            int64_t start = kStart, std::vector<size_t> addresses = {}) {
    struct InFlight {
        size_t server;
        int64_t at;
        SntpPacket bytes;
        bool fromAsked;
    };
    Played run{};
    uint64_t nextRandom = 0xC0FFEE;
    Measurement measurement(
        servers, start, history, [&] { return nextRandom++; }, addresses);
    std::vector<InFlight> inFlight;
    std::vector<int> requestsOf(servers.size(), 0);
    int64_t now = start;
    for (int step = 0;; ++step) {
        if (step > 1000) {
            ADD_FAILURE() << "no end after 1000 steps, at " << (now - start) / kMs << " ms";
            break;
        }
        std::sort(inFlight.begin(), inFlight.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        while (!inFlight.empty() && inFlight.front().at <= now) {
            const InFlight& reply = inFlight.front();
            measurement.onReply(reply.server, reply.bytes, reply.fromAsked, reply.at);
            inFlight.erase(inFlight.begin());
        }
        while (const std::optional<MeasurementRequest> request = measurement.nextRequest(now)) {
            run.sent.push_back({request->server, (now - start) / kMs, request->address});
            const NtpTimestamp identity = decodeSntp(request->packet).transmit;
            run.identities.push_back(identity);
            const std::optional<Answer> answer =
                behaviours[request->server](requestsOf[request->server]++, request->address);
            if (!answer) continue;
            const int64_t arrived = now + answer->out;
            inFlight.push_back(
                {request->server, arrived + answer->back, replyTo(identity, *answer, arrived), !answer->fromElsewhere});
        }
        if (measurement.done(now)) break;
        int64_t next = measurement.nextDeadline();
        if (!inFlight.empty()) next = std::min(next, inFlight.front().at);
        if (next <= now) {
            ADD_FAILURE() << "the next deadline is not ahead at " << (now - start) / kMs << " ms";
            break;
        }
        now = next;
    }
    run.doneMs = (now - start) / kMs;
    run.result = measurement.result();
    return run;
}

Played play(const std::vector<TimeServer>& servers, const std::vector<Behaviour>& behaviours) {
    ServerHistory history;
    return play(servers, behaviours, history);
}

TEST(MeasurementTest, ASilentServerIsAskedFourTimesTwoSecondsApart) {
    const Played run = play(serversNamed({"a"}), {kSilent});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0}, {0, 2000}, {0, 4000}, {0, 6000}}));
    EXPECT_EQ(run.doneMs, 7500) << "the last answer window closed";
    EXPECT_EQ(run.result.selection.verdict, ServerSelection::Verdict::nobodyAnswered);
    EXPECT_EQ(run.result.tried, 1u);
    EXPECT_EQ(run.result.outcomes, std::vector<ServerOutcome>{ServerOutcome::noAnswer});
}

TEST(MeasurementTest, EachRequestGetsARandomIdentityNeverZero) {
    ServerHistory history;
    std::vector<uint64_t> drawn = {0, 0x1111, 0x2222, 0x3333, 0x4444};
    size_t next = 0;
    Measurement measurement(serversNamed({"a"}), kStart, history, [&] { return drawn[next++]; });
    std::vector<NtpTimestamp> identities;
    for (int64_t at = kStart; identities.size() < 4; at += kRequestSpacing) {
        const std::optional<MeasurementRequest> request = measurement.nextRequest(at);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->packet, sntpRequest(decodeSntp(request->packet).transmit)) << "a plain client request";
        identities.push_back(decodeSntp(request->packet).transmit);
    }
    EXPECT_EQ(identities, (std::vector<NtpTimestamp>{1, 0x1111, 0x2222, 0x3333}))
        << "a zero drawn would match a reply that never set its origin";
}

TEST(MeasurementTest, AReplyCountsOnlyWithinOneAndAHalfSecondsOfItsRequest) {
    struct Case {
        const char* why;
        Answer answer;
        size_t requests;
        ServerOutcome outcome;
    };
    const Case cases[] = {
        {"1.4999 s: counts, but is no good sample", {749'9999, 750'0000}, 4, ServerOutcome::answered},
        {"1.5 s: too late", {750 * kMs, 750 * kMs}, 4, ServerOutcome::noAnswer},
        {"from another address", {10 * kMs, 10 * kMs, 0, 0, true}, 4, ServerOutcome::noAnswer},
        {"echoing another origin", {10 * kMs, 10 * kMs, 0, 0, false, 0xBAD}, 4, ServerOutcome::noAnswer},
        {"20 ms: a good sample, no more asked", roundTrip(20), 1, ServerOutcome::answered},
        {"29.9999 ms is under 30", {15 * kMs, 15 * kMs - 1}, 1, ServerOutcome::answered},
        {"30 ms is not", roundTrip(30), 4, ServerOutcome::answered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Played run = play(serversNamed({"a"}), {always(c.answer)});
        EXPECT_EQ(run.sent.size(), c.requests);
        EXPECT_EQ(run.result.outcomes, std::vector<ServerOutcome>{c.outcome});
    }
}

// The first reply takes 2.1 s and arrives 0.1 s after the second request
// went: within that request's window, but it is not its answer.
TEST(MeasurementTest, AReplyToAnEarlierRequestDoesNotAnswerTheLatest) {
    const Behaviour slowFirst = [](int request, size_t) -> std::optional<Answer> {
        if (request == 0) return Answer{1'050 * kMs, 1'050 * kMs};
        return std::nullopt;
    };
    const Played run = play(serversNamed({"a"}), {slowFirst});
    EXPECT_EQ(run.sent.size(), 4u);
    EXPECT_EQ(run.result.outcomes, std::vector<ServerOutcome>{ServerOutcome::noAnswer});
}

TEST(MeasurementTest, TheServerKeepsItsBestSampleAndStopsAtAGoodOne) {
    const std::vector<int64_t> trips = {80, 45, 25, 10};
    const Behaviour improving = [&](int request, size_t) {
        return roundTrip(trips[static_cast<size_t>(request)], 5 * kMs);
    };
    const Played run = play(serversNamed({"a"}), {improving});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0}, {0, 2000}, {0, 4000}})) << "25 ms was good enough";
    EXPECT_EQ(run.doneMs, 4025) << "over at once";
    ASSERT_EQ(run.result.selection.verdict, ServerSelection::Verdict::majority);
    EXPECT_EQ(run.result.selection.offset, 5 * kMs);
    EXPECT_EQ(run.result.selection.bound, boundOfTrip(25));

    const std::vector<int64_t> varying = {60, 35, 90, 50};
    const Behaviour noisy = [&](int request, size_t) { return roundTrip(varying[static_cast<size_t>(request)]); };
    const Played noisyRun = play(serversNamed({"a"}), {noisy});
    EXPECT_EQ(noisyRun.sent.size(), 4u);
    ASSERT_EQ(noisyRun.result.selection.verdict, ServerSelection::Verdict::majority);
    EXPECT_EQ(noisyRun.result.selection.bound, boundOfTrip(35)) << "the smallest round trip of the four";
}

TEST(MeasurementTest, ThreeServersAreAskedAtOnceAndAFourthWhenOneIsDone) {
    const std::vector<TimeServer> four = serversNamed({"a", "b", "c", "d"});
    const Played silent = play(four, {kSilent, kSilent, kSilent, kSilent});
    EXPECT_EQ(silent.sent, (std::vector<Sent>{{0, 0},
                                              {1, 0},
                                              {2, 0},
                                              {0, 2000},
                                              {1, 2000},
                                              {2, 2000},
                                              {0, 4000},
                                              {1, 4000},
                                              {2, 4000},
                                              {0, 6000},
                                              {1, 6000},
                                              {2, 6000}}))
        << "the fourth's turn came at 7.5 s, too late to ask";
    EXPECT_EQ(silent.result.outcomes, (std::vector<ServerOutcome>{ServerOutcome::noAnswer, ServerOutcome::noAnswer,
                                                                  ServerOutcome::noAnswer, ServerOutcome::notAsked}));
    EXPECT_EQ(silent.result.tried, 3u);

    const Played secondGood = play(four, {kSilent, always(roundTrip(20)), kSilent, kSilent});
    EXPECT_EQ(secondGood.sent, (std::vector<Sent>{{0, 0},
                                                  {1, 0},
                                                  {2, 0},
                                                  {3, 20},
                                                  {0, 2000},
                                                  {2, 2000},
                                                  {3, 2020},
                                                  {0, 4000},
                                                  {2, 4000},
                                                  {3, 4020},
                                                  {0, 6000},
                                                  {2, 6000},
                                                  {3, 6020}}))
        << "the fourth began when the second was done";
    EXPECT_EQ(secondGood.doneMs, 7520);
    EXPECT_EQ(secondGood.result.tried, 4u);
    EXPECT_EQ(secondGood.result.selection.majority, std::vector<size_t>{1});
}

TEST(MeasurementTest, ItEndsOnceEveryServerHasAGoodSample) {
    const Played run = play(serversNamed({"a", "b", "c"}), {always(roundTrip(12)), always(roundTrip(20)),
                                                            [](int r, size_t) { return roundTrip(r == 0 ? 50 : 28); }});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0}, {1, 0}, {2, 0}, {2, 2000}}));
    EXPECT_EQ(run.doneMs, 2028);
}

// The last request may go at 6.5 s, so that its answer window closes by 8 s.
TEST(MeasurementTest, NothingIsAskedAfterSixAndAHalfSecondsAndAllIsOverByEight) {
    ServerHistory history;
    Measurement late(serversNamed({"a"}), kStart, history, [] { return 7; });
    EXPECT_EQ(late.nextDeadline(), kStart) << "the first request is due at once";
    ASSERT_TRUE(late.nextRequest(kStart + 6'500 * kMs).has_value());
    EXPECT_EQ(late.nextDeadline(), kStart + kMeasurementLength);
    EXPECT_FALSE(late.done(kStart + kMeasurementLength - 1)) << "its window is still open";
    EXPECT_TRUE(late.done(kStart + kMeasurementLength));

    Measurement later(serversNamed({"a"}), kStart, history, [] { return 7; });
    EXPECT_FALSE(later.nextRequest(kStart + 6'500 * kMs + 1).has_value());
    EXPECT_TRUE(later.done(kStart + 6'500 * kMs + 1)) << "nothing left that could be asked";
    EXPECT_EQ(later.result().outcomes, std::vector<ServerOutcome>{ServerOutcome::noAnswer})
        << "its turn came at the start";

    Measurement over(serversNamed({"a"}), kStart, history, [] { return 7; });
    EXPECT_FALSE(over.nextRequest(kStart + kMeasurementLength).has_value());
    EXPECT_TRUE(over.done(kStart + kMeasurementLength));
}

TEST(MeasurementTest, NoServersIsOverAtOnce) {
    ServerHistory history;
    Measurement measurement({}, kStart, history, [] { return 7; });
    EXPECT_TRUE(measurement.done(kStart));
    EXPECT_EQ(measurement.result().selection.verdict, ServerSelection::Verdict::nobodyAnswered);
    EXPECT_EQ(measurement.result().tried, 0u);
}

// DENY and RSTR end the server's turn at once, and it is never asked again,
// under any spelling of its name; RATE ends it for this measurement and the
// minute after; any other code ends it for this measurement alone.
TEST(MeasurementTest, AKissOfDeathIsRemembered) {
    struct Case {
        const char* name;
        uint32_t code;
        ServerOutcome outcome;
        int64_t askedAgainAfter;  // ms, or -1 for never
    };
    const Case cases[] = {
        {"DENY", kissCode("DENY"), ServerOutcome::refused, -1},
        {"RSTR", kissCode("RSTR"), ServerOutcome::refused, -1},
        {"RATE", kissCode("RATE"), ServerOutcome::rateLimited, 60'000 + 10},  // the kiss came 10 ms after the start
        {"INIT", kissCode("INIT"), ServerOutcome::stopped, 0},
        {"an unknown code", kissCode("ABCD"), ServerOutcome::stopped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerHistory history;
        const Behaviour kissing = always(Answer{5 * kMs, 5 * kMs, 0, c.code});
        const Played run = play(serversNamed({"ntp.aliyun.com", "b"}), {kissing, always(roundTrip(40))}, history);
        EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0}, {1, 0}, {1, 2000}, {1, 4000}, {1, 6000}}))
            << "not asked again in this measurement";
        EXPECT_EQ(run.result.outcomes, (std::vector<ServerOutcome>{c.outcome, ServerOutcome::answered}));
        EXPECT_EQ(run.result.tried, 2u);
        EXPECT_EQ(run.result.selection.majority, std::vector<size_t>{1});

        const std::vector<TimeServer> again = {{"NTP.Aliyun.com", 123, "NTP.Aliyun.com"}};
        const std::vector<Behaviour> good = {always(roundTrip(10))};
        for (const int64_t ms : {int64_t{10}, int64_t{60'009}, int64_t{60'010}, int64_t{3'600'000}}) {
            const Played later = play(again, good, history, kStart + ms * kMs);
            const bool asked = c.askedAgainAfter >= 0 && ms >= c.askedAgainAfter;
            EXPECT_EQ(later.sent.size(), asked ? 1u : 0u) << ms << " ms later";
            EXPECT_EQ(later.result.outcomes, std::vector<ServerOutcome>{asked ? ServerOutcome::answered : c.outcome})
                << ms << " ms later";
            EXPECT_EQ(later.result.tried, 1u) << "passed over, it still counts as tried";
            if (!asked) {
                EXPECT_EQ(later.doneMs, 0) << "nothing to wait for";
            }
        }
        const Played otherPort =
            play({{"ntp.aliyun.com", 1234, "ntp.aliyun.com:1234"}}, good, history, kStart + 10 * kMs);
        EXPECT_EQ(otherPort.sent.size(), 1u) << "another port is another server";
    }
}

// Each RATE doubles the pause before the server is asked again: a minute
// after the first, two after the second, four after the third.
TEST(MeasurementTest, EachRateDoublesThePause) {
    ServerHistory history;
    const std::vector<TimeServer> server = serversNamed({"a"});
    const std::vector<Behaviour> rate = {always(Answer{5 * kMs, 5 * kMs, 0, kissCode("RATE")})};
    int64_t at = kStart;
    for (const int64_t minutes : {1, 2, 4}) {
        SCOPED_TRACE(minutes);
        const Played kissed = play(server, rate, history, at);
        ASSERT_EQ(kissed.result.outcomes, std::vector<ServerOutcome>{ServerOutcome::rateLimited});
        const int64_t kissAt = at + 10 * kMs;
        const int64_t pause = minutes * 60'000 * kMs;
        EXPECT_EQ(play(server, rate, history, kissAt + pause - 1).sent.size(), 0u) << "still within its pause";
        at = kissAt + pause;
    }
}

TEST(MeasurementTest, AServerThatRefusesLaterCountsAsNotAnswering) {
    const Behaviour turns = [](int request, size_t) {
        return request == 0 ? roundTrip(40, 3'000 * kMs) : Answer{5 * kMs, 5 * kMs, 0, kissCode("DENY")};
    };
    const Played run = play(serversNamed({"a", "b"}), {turns, always(roundTrip(45))});
    EXPECT_EQ(run.result.outcomes, (std::vector<ServerOutcome>{ServerOutcome::refused, ServerOutcome::answered}));
    EXPECT_EQ(run.result.selection.majority, std::vector<size_t>{1}) << "its 3 s offset is not used";
    EXPECT_TRUE(run.result.selection.leftOut.empty());
}

// Every request is told to the history as it goes, so that the next burst
// to a server waits 15 s from its last request, however the measurement ends.
TEST(MeasurementTest, EveryRequestIsRememberedForThePacing) {
    ServerHistory history;
    const std::vector<TimeServer> servers = serversNamed({"a", "b"});
    const Played run = play(servers, {kSilent, always(roundTrip(10))}, history);
    EXPECT_EQ(run.sent.back(), (Sent{0, 6000}));
    const int64_t end = kStart + run.doneMs * kMs;
    EXPECT_EQ(history.burstAllowedFrom(servers, end), kStart + 6'000 * kMs + kLeastRequestInterval)
        << "15 s after the silent one's last request";
    EXPECT_EQ(history.burstAllowedFrom(std::vector<TimeServer>{servers[1]}, end), kStart + kLeastRequestInterval)
        << "the other was asked once, at the start";
}

// A name resolves to several addresses (IPv6 and IPv4, say): the requests
// go to the first, and after one that went unanswered to the next.
TEST(MeasurementTest, ANamesAddressesAreTriedInTurn) {
    const Behaviour secondAnswers = [](int, size_t address) -> std::optional<Answer> {
        if (address == 0) return std::nullopt;
        return roundTrip(10, 7 * kMs);
    };
    ServerHistory history;
    const Played run = play(serversNamed({"a"}), {secondAnswers}, history, kStart, {2});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0, 0}, {0, 2000, 1}})) << "the first silent, the second answered";
    EXPECT_EQ(run.result.outcomes, std::vector<ServerOutcome>{ServerOutcome::answered});
    EXPECT_EQ(run.result.selection.offset, 7 * kMs);

    ServerHistory again;
    const Played silent = play(serversNamed({"a"}), {kSilent}, again, kStart, {3});
    EXPECT_EQ(silent.sent, (std::vector<Sent>{{0, 0, 0}, {0, 2000, 1}, {0, 4000, 2}, {0, 6000, 0}}))
        << "round again after the last";

    const Behaviour firstAnswersSlowly = [](int, size_t address) -> std::optional<Answer> {
        if (address == 1) return std::nullopt;
        return roundTrip(40);
    };
    ServerHistory third;
    const Played staying = play(serversNamed({"a"}), {firstAnswersSlowly}, third, kStart, {2});
    EXPECT_EQ(staying.sent, (std::vector<Sent>{{0, 0, 0}, {0, 2000, 0}, {0, 4000, 0}, {0, 6000, 0}}))
        << "an address that answers is kept";
}

// A name that gave no address has nowhere to be asked: its turn ends at
// once, and the next server's begins.
TEST(MeasurementTest, ANameWithNoAddressIsDoneAtOnce) {
    ServerHistory history;
    const Played run = play(serversNamed({"a", "b", "c", "d"}), {kSilent, kSilent, kSilent, always(roundTrip(10))},
                            history, kStart, {0, 0, 0, 1});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{3, 0}}));
    EXPECT_EQ(run.doneMs, 10);
    EXPECT_EQ(run.result.outcomes, (std::vector<ServerOutcome>{ServerOutcome::noAnswer, ServerOutcome::noAnswer,
                                                               ServerOutcome::noAnswer, ServerOutcome::answered}));
    EXPECT_EQ(run.result.tried, 4u);
}

// A reply whose sample cannot be true answers nothing: the server is asked
// again, and its offset is not used.
TEST(MeasurementTest, ASampleThatCannotBeTrueIsNoAnswer) {
    // The server claims to have held the request 100 ms longer than the
    // whole exchange took: its clock stepped meanwhile.
    const Behaviour stepping = [](int request, size_t) -> std::optional<Answer> {
        if (request == 0) return Answer{10 * kMs, 10 * kMs, 1'000 * kMs, 0, false, 0, 120 * kMs};
        return roundTrip(20, 5 * kMs);
    };
    const Played run = play(serversNamed({"a"}), {stepping});
    EXPECT_EQ(run.sent, (std::vector<Sent>{{0, 0}, {0, 2000}}));
    EXPECT_EQ(run.result.selection.offset, 5 * kMs);
}

// The servers that answered are combined as the majority says: three
// agreeing give what all of them hold; a server half a second off is left
// out, however tight its bound; two that disagree give nothing.
TEST(MeasurementTest, TheMajorityOfTheServersThatAnsweredDecides) {
    const Played agree =
        play(serversNamed({"a", "b", "c"}), {always(roundTrip(60, 2 * kMs)), always(roundTrip(40, 1 * kMs)), kSilent});
    ASSERT_EQ(agree.result.selection.verdict, ServerSelection::Verdict::majority);
    EXPECT_EQ(agree.result.selection.majority, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(agree.result.selection.named, 1u) << "the one of smaller bound";
    EXPECT_EQ(agree.result.tried, 3u);

    const Played oneOff = play(serversNamed({"a", "b", "c"}),
                               {always(roundTrip(4, 500 * kMs)), always(roundTrip(40)), always(roundTrip(44))});
    ASSERT_EQ(oneOff.result.selection.verdict, ServerSelection::Verdict::majority);
    EXPECT_EQ(oneOff.result.selection.leftOut, std::vector<size_t>{0}) << "the tightest bound, but alone";
    EXPECT_LE(std::abs(oneOff.result.selection.offset), oneOff.result.selection.bound);

    const Played disagree = play(serversNamed({"a", "b"}), {always(roundTrip(40, 1'000 * kMs)), always(roundTrip(50))});
    EXPECT_EQ(disagree.result.selection.verdict, ServerSelection::Verdict::noMajority);
    EXPECT_EQ(disagree.result.selection.leftOut, (std::vector<size_t>{0, 1}));
}

}  // namespace
