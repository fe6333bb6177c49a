/*
 * Starts the SNTP server program, learns the port it bound from a file the server writes, and
 * reads the server's log back to list when requests arrived and when replies left. Both files get
 * fresh temporary names before the process starts, because they are passed on its command line.
 * When the constructor throws, and again on destruction, the server is ended before its files are
 * deleted.
 */
#include "support/sntp_server.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "support/files.h"
#include "support/programs.h"

namespace e2e {

namespace {

// Every digit a double has, so the server gets exactly the value asked.
std::wstring number(double value) {
    wchar_t text[40];
    // %.17g prints enough digits for the text to read back as the same double; 0.1 prints as
    // 0.10000000000000001.
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%.17g", value);
    return text;
}

std::wstring arguments(const std::wstring& portFile, const std::wstring& log, const SntpServerOptions& options) {
    std::wstring args = L"--port-file " + quoteArgument(portFile) + L" --log " + quoteArgument(log) + L" --offset-ms " +
                        number(options.offsetMs) + L" --out-ms " + number(options.outMs) + L" --back-ms " +
                        number(options.backMs) + L" --jitter-ms " + number(options.jitterMs) + L" --seed " +
                        std::to_wstring(options.seed) + L" --root-delay-ms " + number(options.rootDelayMs) +
                        L" --root-dispersion-ms " + number(options.rootDispersionMs) + L" --step-ms " +
                        number(options.stepMs) + L" --step-after " + std::to_wstring(options.stepAfter) +
                        L" --lifetime-ms " + std::to_wstring(options.lifetime.count());
    if (options.sameJitter) args += L" --same-jitter";
    if (options.misbehaviour != SntpMisbehaviour::none) {
        const std::string name = sntpMisbehaviourName(options.misbehaviour);
        args += L" --misbehave " + std::wstring(name.begin(), name.end());
    }
    return args;
}

// Starting a Wine process takes a while on a busy machine; a server that
// failed says so at once by ending.
constexpr milliseconds kStartLimit = 10s;

}  // namespace

SntpServer::SntpServer(SntpServerOptions options)
    : portFile_(freshTempPath(L"sntp-server", L".port")), log_(freshTempPath(L"sntp-server", L".log")),
      process_(sntpServerExe(), arguments(portFile_, log_, options)) {
    // The file appears whole (written beside it, then renamed) once the
    // server is bound.
    std::string text;
    waitUntil(
        [&] {
            text = readWhole(portFile_);
            // The wait also stops when the process ends, so a server that has failed is not waited
            // on for the whole start limit.
            return !text.empty() || !process_.running();
        },
        kStartLimit);
    unsigned port = 0;
    // Empty or unreadable text, 0, or a number above 65535 is not a port. Whether the process
    // still runs then decides which message is thrown.
    if (std::sscanf(text.c_str(), "%u", &port) != 1 || port == 0 || port > 65535) {
        const char* what = process_.running() ? "the SNTP server did not say its port in time"
                                              : "the SNTP server ended before it said its port";
        // A constructor that throws runs no destructor of its own, so the files are removed here.
        removeFiles();
        throw std::runtime_error(what);
    }
    port_ = static_cast<uint16_t>(port);
}

SntpServer::~SntpServer() { removeFiles(); }

void SntpServer::removeFiles() {
    process_.terminate();
    // The .tmp file beside the port file is deleted too, in case the server was ended between
    // writing it and renaming it.
    for (const std::wstring& path : {portFile_, portFile_ + L".tmp", log_}) DeleteFileW(path.c_str());
}

std::string SntpServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<int64_t> SntpServer::timesOf(const char* kind, bool second) const {
    std::vector<int64_t> times;
    std::istringstream lines(readWhole(log_));
    // Only complete lines: the server may be writing the last one.
    for (std::string line; std::getline(lines, line) && !lines.eof();) {
        std::istringstream fields(line);
        std::string lineKind, peer;
        long long time = 0;
        if (!(fields >> lineKind >> peer >> time) || lineKind != kind) continue;
        // With `second`, the number after the first time replaces it. A line that has no such
        // number is skipped.
        if (second && !(fields >> time)) continue;
        times.push_back(time);
    }
    return times;
}

size_t SntpServer::requests() const { return timesOf("request").size(); }
std::vector<int64_t> SntpServer::requestTimes() const { return timesOf("request"); }
std::vector<int64_t> SntpServer::replyTimes() const { return timesOf("reply"); }
std::vector<int64_t> SntpServer::replyDueTimes() const { return timesOf("reply", true); }

size_t SntpServer::waitForRequests(size_t count, milliseconds limit) const {
    // Each poll rereads the whole log.
    return waitForValue([&] { return requests(); }, [&](size_t seen) { return seen >= count; }, limit);
}

}  // namespace e2e
