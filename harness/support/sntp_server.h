#pragma once
// The SNTP server program (sntp_server/sntp_server.cpp) as a test or the
// benchmark uses it: started on an ephemeral port of 127.0.0.1 with a known
// offset, delays and misbehaviour, its address given as a user types it, and
// its log read back: the requests it received, and when.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "portable/sntp_misbehaviour.h"
#include "support/poll.h"
#include "support/process.h"

namespace e2e {

using ::SntpMisbehaviour;

struct SntpServerOptions {
    double offsetMs = 0;      // the server's clock ahead of the machine's (negative: behind)
    double outMs = 0;         // the request's way to the server
    double backMs = 0;        // the reply's way back
    double jitterMs = 0;      // each way plus a uniform draw in [-jitter, jitter]
    bool sameJitter = false;  // one draw for both ways: a symmetric path
    uint64_t seed = 1;        // of the draws
    SntpMisbehaviour misbehaviour = SntpMisbehaviour::none;
    double rootDelayMs = 0.5;  // the reply's root delay
    double rootDispersionMs = 1;
    // Its clock moves `stepMs` further ahead once it has answered `stepAfter` requests.
    double stepMs = 0;
    size_t stepAfter = 0;
    // A server its test left behind, having crashed, ends by itself.
    milliseconds lifetime = std::chrono::minutes(10);
};

class SntpServer {
public:
    // Starts the server and waits until it listens. Throws
    // std::runtime_error when it does not.
    explicit SntpServer(SntpServerOptions options = {});
    SntpServer(const SntpServer&) = delete;
    SntpServer& operator=(const SntpServer&) = delete;
    ~SntpServer();

    uint16_t port() const { return port_; }
    // "127.0.0.1:PORT", as a user types the server into a field.
    std::string address() const;
    const Process& process() const { return process_; }

    // How many requests it has received so far (datagrams it ignored not counted).
    size_t requests() const;
    // When it received each, oldest first, and when it sent each reply: the
    // machine's clock (not the server's) in 100 ns units since 1601.
    std::vector<int64_t> requestTimes() const;
    std::vector<int64_t> replyTimes() const;
    // When each reply was due to go, as the server drew its legs: a busy
    // machine may send it later, never sooner.
    std::vector<int64_t> replyDueTimes() const;
    // How many requests it has received once there are at least `count`, or
    // when `limit` runs out.
    size_t waitForRequests(size_t count, milliseconds limit) const;

private:
    // The `kind` lines' times: the first on each line, or the one after it.
    std::vector<int64_t> timesOf(const char* kind, bool second = false) const;
    // Ends the server first, so that nothing writes them any more.
    void removeFiles();

    std::wstring portFile_;
    std::wstring log_;
    Process process_;
    uint16_t port_ = 0;
};

}  // namespace e2e
