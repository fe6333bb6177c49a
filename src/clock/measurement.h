#pragma once
// One measurement of the standard time: a short burst of requests to each
// server, as a state machine that neither waits nor touches a socket. The
// caller owns the sockets and the clock: it sends what nextRequest gives,
// hands over what arrives, and calls again by nextDeadline; time and
// randomness are passed in, so that every schedule can be tested exactly.
//
// Each server is asked at most 4 times, 2 s apart, and each answer must come
// within 1.5 s. A name may have several addresses (IPv6 and IPv4, say, in
// the order the system prefers them): its requests go to the first, and
// after each that went unanswered to the next, round again after the last,
// so that a name whose first address is silent is heard on its second. A
// name with no address is done at once. Three servers are asked side by
// side; when one is done the next in the field's order begins. A server is
// done once it has given a sample with a round trip under 30 ms (no later
// one would be much better), when it has no request left, or when it sends a
// Kiss-o'-Death. No request is sent later than 6.5 s after the start, so
// that every answer window has closed by 8 s, when the measurement ends
// whatever is still open.
//
// Of the servers that answered, the majority decides (clock/server_selection.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "clock/clock_sample.h"
#include "clock/server_history.h"
#include "clock/server_selection.h"
#include "clock/sntp_packet.h"
#include "clock/time_servers.h"

inline constexpr int kMostRequestsPerServer = 4;
inline constexpr int64_t kRequestSpacing = 2 * kUnitsPerSecond;
inline constexpr int64_t kAnswerWindow = 15 * kUnitsPerSecond / 10;
inline constexpr size_t kServersAtOnce = 3;
inline constexpr int64_t kMeasurementLength = 8 * kUnitsPerSecond;
inline constexpr int64_t kGoodRoundTrip = 30 * kUnitsPerSecond / 1000;

struct MeasurementRequest {
    size_t server;   // index into the servers given
    size_t address;  // index into that server's addresses
    SntpPacket packet;
};

enum class ServerOutcome {
    notAsked,     // its turn never came before the measurement's end
    noAnswer,     // asked, but no reply counted
    answered,     // gave at least one sample
    refused,      // DENY or RSTR, now or in an earlier measurement
    rateLimited,  // RATE, now or within its pause before
    stopped,      // another Kiss-o'-Death: left alone for the rest of this measurement
};

struct MeasurementResult {
    // What the servers that answered say together.
    ServerSelection selection;
    // The servers whose turn came: asked, or passed over for a refusal.
    size_t tried = 0;
    std::vector<ServerOutcome> outcomes;  // one per server, in order
};

class Measurement {
public:
    // A random 64-bit number for each request's identity.
    using RandomSource = std::function<uint64_t()>;

    // Starts at `now`. `history` outlives the measurement: it is read to
    // pass over the servers that refused us, and told of every request and
    // every Kiss-o'-Death. `addresses`: how many addresses each server's
    // name resolved to, in the servers' order; one each when left empty.
    Measurement(std::vector<TimeServer> servers, int64_t now, ServerHistory& history, RandomSource random,
                std::vector<size_t> addresses = {});

    // A request due at `now`, or nothing. The caller sends it at once, to the
    // server's address it names, and calls again until nothing is due:
    // several may be due together. `now` is taken for T1, the moment the
    // request leaves.
    std::optional<MeasurementRequest> nextRequest(int64_t now);

    // Bytes that arrived at `receiveTime` (T4) on a socket of `server`;
    // `fromAsked`: from the address and port its latest request went to. Only
    // a reply to that request, within its answer window, counts.
    void onReply(size_t server, std::span<const uint8_t> bytes, bool fromAsked, int64_t receiveTime);

    // When to call again if nothing arrives: the next request due, an answer
    // window closing, or the end. At or before the last `now`: at once.
    int64_t nextDeadline() const;

    // Over: every server is done (or waits for a turn that can no longer
    // come), or the 8 s are up.
    bool done(int64_t now);

    MeasurementResult result() const;

private:
    struct Pending {
        NtpTimestamp identity;
        int64_t sent;
    };
    enum class Phase { waiting, asking, finished };
    struct Server {
        TimeServer server;
        Phase phase = Phase::waiting;
        ServerOutcome outcome = ServerOutcome::notAsked;
        int requests = 0;
        size_t addresses = 1;
        size_t address = 0;  // where its next request goes
        int64_t due = 0;     // when it may go
        std::optional<Pending> pending;
        std::optional<ClockSample> best;
    };

    // Brings the servers up to `now`: closes answer windows, finishes the
    // servers with nothing left to ask, and starts waiting ones in free places.
    void settle(int64_t now);
    bool mayAskAgain(const Server& server, int64_t now) const;
    static void finish(Server& server, ServerOutcome outcome);
    static ServerOutcome outcomeSoFar(const Server& server);
    int64_t lastRequestAt() const { return start_ + kMeasurementLength - kAnswerWindow; }

    int64_t start_;
    ServerHistory& history_;
    RandomSource random_;
    std::vector<Server> servers_;
};
