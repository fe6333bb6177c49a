// Each measurement is the program's own (clock/sntp_client.h over the
// Windows network), against sntp_server.exe on 127.0.0.1, whose clock runs
// 1.234 s ahead of this machine's. Two paths to one server: replies delayed
// 20 ± 5 ms each way, the same draw both ways (symmetric), and 10 ms out,
// 30 ms back (asymmetric: an offset error of -10 ms, which the bound must
// cover). A round trip of 40 ms is over the 30 ms that ends a measurement
// early, so each takes its whole burst, about 8 s. Then three servers, one
// of them a falseticker 500 ms further ahead on the quickest path (1 ms each
// way, the tightest bound of the three), the other two on 10 ± 2 ms paths:
// the two must decide and the odd one be left out. Ten measurements run
// side by side, as ten clients of the same servers.

#include "clock_bench.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench_measures.h"
#include "clock/sntp_client.h"
#include "clock/time_servers.h"
#include "support/sntp_server.h"

namespace {

constexpr double kTrueOffsetMs = 1234;
constexpr double kFalsetickerMs = 500;
constexpr int kSideBySide = 10;

struct Figures {
    std::vector<double> errors;  // microseconds, measured less true
    int boundsHeld = 0;
    int failed = 0;
    int oddLeftOut = 0;  // the first server alone left out
};

Figures measureAgainst(const std::vector<e2e::SntpServerOptions>& options, int measurements) {
    std::vector<std::unique_ptr<e2e::SntpServer>> servers;
    std::string field;
    for (const e2e::SntpServerOptions& option : options) {
        servers.push_back(std::make_unique<e2e::SntpServer>(option));
        field += servers.back()->address() + " ";
    }
    const std::vector<TimeServer> named = parseTimeServers(field).servers;
    std::vector<MeasurementResult> results(static_cast<size_t>(measurements));
    for (int first = 0; first < measurements; first += kSideBySide) {
        std::vector<std::thread> clients;
        for (int i = first; i < std::min(measurements, first + kSideBySide); ++i) {
            clients.emplace_back([&, i] {
                ServerHistory history;
                const std::atomic<bool> givenUp{false};
                results[static_cast<size_t>(i)] = measureStandardTime(named, history, givenUp);
            });
        }
        for (std::thread& client : clients) client.join();
    }
    const auto trueOffset = static_cast<int64_t>(kTrueOffsetMs * 10'000);
    Figures figures;
    for (const MeasurementResult& result : results) {
        const ServerSelection& selection = result.selection;
        if (selection.verdict != ServerSelection::Verdict::majority) {
            ++figures.failed;
            continue;
        }
        const int64_t error = selection.offset - trueOffset;
        figures.errors.push_back(static_cast<double>(error) / 10.0);
        if (std::llabs(error) <= selection.bound) ++figures.boundsHeld;
        if (selection.leftOut == std::vector<size_t>{0}) ++figures.oddLeftOut;
    }
    return figures;
}

std::vector<double> magnitudes(std::vector<double> values) {
    for (double& value : values) value = std::abs(value);
    return values;
}

void printRow(const char* name, const Figures& figures) {
    const std::vector<double> errors = figures.errors;
    std::printf("  %-46s %8.0f %8.0f %8.0f %8.0f   %2d of %2zu held%s\n", name, percentile(errors, 0),
                percentile(errors, 0.5), percentile(errors, 0.95), percentile(errors, 1), figures.boundsHeld,
                errors.size(), figures.failed > 0 ? ", some measurements failed" : "");
}

}  // namespace

void clockBench(int measurements) {
    const Figures symmetric = measureAgainst(
        {{.offsetMs = kTrueOffsetMs, .outMs = 20, .backMs = 20, .jitterMs = 5, .sameJitter = true}}, measurements);
    const Figures asymmetric = measureAgainst({{.offsetMs = kTrueOffsetMs, .outMs = 10, .backMs = 30}}, measurements);
    const Figures falseticker = measureAgainst(
        {{.offsetMs = kTrueOffsetMs + kFalsetickerMs, .outMs = 1, .backMs = 1},
         {.offsetMs = kTrueOffsetMs, .outMs = 10, .backMs = 10, .jitterMs = 2, .sameJitter = true, .seed = 2},
         {.offsetMs = kTrueOffsetMs, .outMs = 10, .backMs = 10, .jitterMs = 2, .sameJitter = true, .seed = 3}},
        measurements);

    std::printf("\nclock sync (对时) against servers on 127.0.0.1 whose clock is %.3f s ahead: %d measurements a "
                "path\n",
                kTrueOffsetMs / 1000, measurements);
    std::printf("error of the measured offset, us: %30s %8s %8s %8s   the bound\n", "min", "median", "95th", "max");
    printRow("20 +- 5 ms each way, the same both ways", symmetric);
    printRow("10 ms out, 30 ms back (error -10 ms expected)", asymmetric);
    printRow("three servers, the quickest 500 ms further", falseticker);
    const int held = symmetric.boundsHeld + asymmetric.boundsHeld + falseticker.boundsHeld;
    const int all = 3 * measurements;
    const std::vector<double> symmetricErrors = magnitudes(symmetric.errors);
    std::printf("clock sync: bounds held the true offset %d of %d (goal: all)\n", held, all);
    std::printf("clock sync: offset error median %.0f us, 95th percentile %.0f us with symmetric delays (goal: at most "
                "1000 and 3000)\n",
                percentile(symmetricErrors, 0.5), percentile(symmetricErrors, 0.95));
    std::printf("clock sync: with one of three servers %.0f ms off, the offset error median %.0f us; the odd server "
                "left out %d of %d (goal: all)\n",
                kFalsetickerMs, percentile(magnitudes(falseticker.errors), 0.5), falseticker.oddLeftOut, measurements);
}
