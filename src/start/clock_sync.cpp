#include "start/clock_sync.h"

#include <memory>
#include <utility>

#include "clock/sntp_client.h"
#include "platform/clocks_timers.h"

std::optional<int64_t> ClockSync::offset() const {
    if (!kept_.reading) return std::nullopt;
    return kept_.reading->offset;
}

std::string ClockSync::line(int64_t now) const {
    if (measuring_ && !quiet_) return std::string(kMeasuringLine);
    if (!said_.empty()) return said_;
    if (kept_.reading) return aged_ ? keptReadingLines(*kept_.reading, now) : readingLines(*kept_.reading);
    return std::string(kUnmeasuredLine);
}

void ClockSync::measure(std::string_view serversText, bool quiet) {
    giveUp();
    kept_.serversText = std::string(serversText);
    const ServerField field = parseTimeServers(serversText);
    if (field.error) {
        said_ = serverFieldMessage(*field.error);
        aged_ = false;
        return;
    }
    // The work owns copies of all it uses: given up, it may run on alone.
    struct Shared {
        std::vector<TimeServer> servers;
        ServerRefusals refusals;
        MeasurementResult result{};
    };
    auto shared = std::make_shared<Shared>(Shared{field.servers, kept_.refusals, {}});
    const bool started = job_.start(
        [shared](const std::atomic<bool>& givenUp) {
            shared->result = measureStandardTime(shared->servers, shared->refusals, givenUp);
        },
        [this, shared] { finished(shared->result, shared->servers, std::move(shared->refusals)); });
    if (!started) {
        said_ = failedLine(0);
        return;
    }
    measuring_ = true;
    quiet_ = quiet;
    if (!quiet) said_.clear();
}

void ClockSync::giveUp() {
    job_.giveUp();
    measuring_ = false;
}

void ClockSync::finished(const MeasurementResult& result, const std::vector<TimeServer>& servers,
                         ServerRefusals refusals) {
    measuring_ = false;
    kept_.refusals = std::move(refusals);
    if (std::optional<ClockReading> reading = readingOf(result, servers)) {
        // The counter now, for the sample just taken: the time between is
        // the measurement's last moments, which no step of the clock falls in.
        kept_.reading = std::move(reading);
        kept_.readingCounter = platform::performanceCounter();
        kept_.reading->measuredAt = platform::systemTime();
        said_.clear();
        aged_ = false;
    } else if (kept_.reading) {
        // The last offset stays, and says how old it is.
        said_.clear();
        aged_ = true;
    } else {
        said_ = failedLine(result.tried);
    }
    if (changed_) changed_();
}

void ClockSync::clockStepped() {
    if (!kept_.reading) return;
    const int64_t now = platform::systemTime();
    const int64_t counter = platform::performanceCounter();
    ClockReading& reading = *kept_.reading;
    reading.offset = offsetAfterClockStep(reading.offset, reading.measuredAt, kept_.readingCounter, now, counter,
                                          platform::performanceFrequency());
    reading.measuredAt = now;
    kept_.readingCounter = counter;
    if (changed_) changed_();
    measure(kept_.serversText, true);
}
