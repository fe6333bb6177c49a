// Each measurement is the program's own (clock/sntp_client.h over the
// Windows network), against sntp_server.exe on 127.0.0.1, whose clock runs
// 1.234 s ahead of this machine's. Two paths: replies delayed 20 ± 5 ms each
// way, the same draw both ways (symmetric), and 10 ms out, 30 ms back
// (asymmetric: an offset error of -10 ms, which the bound must cover). A
// round trip of 40 ms is over the 30 ms that ends a measurement early, so
// each takes its whole burst, about 8 s; ten run side by side, as ten
// clients of one server.

#include "clock_bench.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "bench_measures.h"
#include "clock/sntp_client.h"
#include "clock/standard_time.h"
#include "clock/time_servers.h"
#include "support/sntp_server.h"

namespace {

constexpr double kTrueOffsetMs = 1234;
constexpr int kSideBySide = 10;

struct Figures {
    std::vector<double> errors;  // microseconds, measured less true
    int boundsHeld = 0;
    int failed = 0;
};

Figures measureAgainst(const e2e::SntpServerOptions& options, int measurements) {
    const e2e::SntpServer server(options);
    const ServerField field = parseTimeServers(server.address());
    const auto trueOffset = static_cast<int64_t>(kTrueOffsetMs * 10'000);
    std::vector<std::optional<ClockReading>> readings(static_cast<size_t>(measurements));
    for (int first = 0; first < measurements; first += kSideBySide) {
        std::vector<std::thread> clients;
        for (int i = first; i < std::min(measurements, first + kSideBySide); ++i) {
            clients.emplace_back([&, i] {
                ServerRefusals refusals;
                const std::atomic<bool> givenUp{false};
                const MeasurementResult result = measureStandardTime(field.servers, refusals, givenUp);
                readings[static_cast<size_t>(i)] = readingOf(result, field.servers);
            });
        }
        for (std::thread& client : clients) client.join();
    }
    Figures figures;
    for (const std::optional<ClockReading>& reading : readings) {
        if (!reading) {
            ++figures.failed;
            continue;
        }
        const int64_t error = reading->offset - trueOffset;
        figures.errors.push_back(static_cast<double>(error) / 10.0);
        if (std::llabs(error) <= reading->bound) ++figures.boundsHeld;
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
        {.offsetMs = kTrueOffsetMs, .outMs = 20, .backMs = 20, .jitterMs = 5, .sameJitter = true}, measurements);
    const Figures asymmetric = measureAgainst({.offsetMs = kTrueOffsetMs, .outMs = 10, .backMs = 30}, measurements);

    std::printf("\nclock sync (对时) against a server on 127.0.0.1 whose clock is %.3f s ahead: %d measurements a "
                "path\n",
                kTrueOffsetMs / 1000, measurements);
    std::printf("error of the measured offset, us: %30s %8s %8s %8s   the bound\n", "min", "median", "95th", "max");
    printRow("20 +- 5 ms each way, the same both ways", symmetric);
    printRow("10 ms out, 30 ms back (error -10 ms expected)", asymmetric);
    const int held = symmetric.boundsHeld + asymmetric.boundsHeld;
    const int all = 2 * measurements;
    const std::vector<double> symmetricErrors = magnitudes(symmetric.errors);
    std::printf("clock sync: bounds held the true offset %d of %d (goal: all)\n", held, all);
    std::printf("clock sync: offset error median %.0f us, 95th percentile %.0f us with symmetric delays (goal: at most "
                "1000 and 3000)\n",
                percentile(symmetricErrors, 0.5), percentile(symmetricErrors, 0.95));
}
