#include "support/sntp_server.h"

#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/win32/scoped_win.h"
#include "support/programs.h"

namespace e2e {

namespace {

// A path of the temporary folder no other server of any test uses, and no
// file yet.
std::wstring freshPath(const wchar_t* extension) {
    static std::atomic<unsigned> counter{0};
    wchar_t directory[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, directory);
    std::wstring path = directory;
    path += L"sntp-server-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + extension;
    DeleteFileW(path.c_str());
    return path;
}

// Every digit a double has, so the server gets exactly the value asked.
std::wstring number(double value) {
    wchar_t text[40];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%.17g", value);
    return text;
}

std::wstring arguments(const std::wstring& portFile, const std::wstring& log, const SntpServerOptions& options) {
    std::wstring args = L"--port-file " + quoteArgument(portFile) + L" --log " + quoteArgument(log) + L" --offset-ms " +
                        number(options.offsetMs) + L" --out-ms " + number(options.outMs) + L" --back-ms " +
                        number(options.backMs) + L" --jitter-ms " + number(options.jitterMs) + L" --seed " +
                        std::to_wstring(options.seed) + L" --root-delay-ms " + number(options.rootDelayMs) +
                        L" --root-dispersion-ms " + number(options.rootDispersionMs) + L" --lifetime-ms " +
                        std::to_wstring(options.lifetime.count());
    if (options.sameJitter) args += L" --same-jitter";
    if (options.misbehaviour != SntpMisbehaviour::none) {
        const std::string name = sntpMisbehaviourName(options.misbehaviour);
        args += L" --misbehave " + std::wstring(name.begin(), name.end());
    }
    return args;
}

std::string readWhole(const std::wstring& path) {
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

// Starting a Wine process takes a while on a busy machine; a server that
// failed says so at once by ending.
constexpr milliseconds kStartLimit = 10s;

}  // namespace

const char* sntpMisbehaviourName(SntpMisbehaviour misbehaviour) {
    switch (misbehaviour) {
        case SntpMisbehaviour::none:
            return "";
        case SntpMisbehaviour::silent:
            return "silent";
        case SntpMisbehaviour::deny:
            return "deny";
        case SntpMisbehaviour::rstr:
            return "rstr";
        case SntpMisbehaviour::rate:
            return "rate";
        case SntpMisbehaviour::wrongOrigin:
            return "wrong-origin";
        case SntpMisbehaviour::shortReply:
            return "short";
        case SntpMisbehaviour::leap3:
            return "leap3";
        case SntpMisbehaviour::stratum16:
            return "stratum16";
        case SntpMisbehaviour::zeroTransmit:
            return "zero-transmit";
        case SntpMisbehaviour::otherPort:
            return "other-port";
    }
    return "";
}

SntpServer::SntpServer(SntpServerOptions options)
    : portFile_(freshPath(L".port")), log_(freshPath(L".log")),
      process_(sntpServerExe(), arguments(portFile_, log_, options)) {
    // The file appears whole (written beside it, then renamed) once the
    // server is bound.
    std::string text;
    waitUntil(
        [&] {
            text = readWhole(portFile_);
            return !text.empty() || !process_.running();
        },
        kStartLimit);
    unsigned port = 0;
    if (std::sscanf(text.c_str(), "%u", &port) != 1 || port == 0 || port > 65535) {
        const char* what = process_.running() ? "the SNTP server did not say its port in time"
                                              : "the SNTP server ended before it said its port";
        removeFiles();
        throw std::runtime_error(what);
    }
    port_ = static_cast<uint16_t>(port);
}

SntpServer::~SntpServer() { removeFiles(); }

void SntpServer::removeFiles() {
    process_.terminate();
    for (const std::wstring& path : {portFile_, portFile_ + L".tmp", log_}) DeleteFileW(path.c_str());
}

std::string SntpServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<int64_t> SntpServer::timesOf(const char* kind) const {
    std::vector<int64_t> times;
    std::istringstream lines(readWhole(log_));
    // Only complete lines: the server may be writing the last one.
    for (std::string line; std::getline(lines, line) && !lines.eof();) {
        std::istringstream fields(line);
        std::string lineKind, peer;
        long long time = 0;
        if (fields >> lineKind >> peer >> time && lineKind == kind) times.push_back(time);
    }
    return times;
}

size_t SntpServer::requests() const { return timesOf("request").size(); }
std::vector<int64_t> SntpServer::requestTimes() const { return timesOf("request"); }
std::vector<int64_t> SntpServer::replyTimes() const { return timesOf("reply"); }

size_t SntpServer::waitForRequests(size_t count, milliseconds limit) const {
    return waitForValue([&] { return requests(); }, [&](size_t seen) { return seen >= count; }, limit);
}

}  // namespace e2e
