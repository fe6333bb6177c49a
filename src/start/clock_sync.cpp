/*
 * Runs a standard-time measurement as a background job and keeps what it gave for the clock line.
 * measure parses the server field, checks the history's pacing and starts the job; finished,
 * called when the job ends, stores a reading or a failure reason and calls changed_. clockStepped
 * carries the kept reading and the history over a step of the PC's clock, drops a running job and
 * sets putOff_, whose value says whether the redo is quiet. tick starts that redo once the history
 * allows it.
 */
#include "start/clock_sync.h"

#include <memory>
#include <utility>

#include "clock/sntp_client.h"
#include "platform/clocks_timers.h"
#include "start/clock_lines.h"

std::optional<int64_t> ClockSync::offset() const {
    if (!kept_.reading) return std::nullopt;
    return kept_.reading->offset;
}

int64_t ClockSync::readingAge() const {
    if (!kept_.reading) return 0;
    return ::readingAge(*kept_.reading, platform::performanceCounter(), platform::performanceFrequency());
}

std::string ClockSync::line(int64_t now) const {
    // A measurement the user sees, or a redo put off while they waited (putOff_ false), shows the
    // measuring line in place of any result.
    if ((measuring_ && !quiet_) || (putOff_ && !*putOff_)) return std::string(kMeasuringLine);
    if (!said_.empty()) return said_;
    std::string text = kept_.reading ? readingLine(*kept_.reading, readingAge())
                       : failure_    ? failedLine(*failure_)
                                     : std::string(kUnmeasuredLine);
    // One more line at most, the one that matters most now.
    std::string note;
    // The pacing note wins only until pacedUntil_; after that the kept-after-failure or left-out
    // note shows again.
    if (pacedUntil_ && now < *pacedUntil_) {
        note = pacedLine(*pacedUntil_ - now);
    } else if (kept_.reading && failure_) {
        note = keptAfterFailureLine(*failure_);
    } else if (kept_.reading) {
        note = leftOutLine(*kept_.reading);
    }
    if (!note.empty()) text += "\n" + note;
    return text;
}

ClockSync::Began ClockSync::measure(std::string_view serversText, bool quiet) {
    kept_.serversText = std::string(serversText);
    const ServerField field = parseTimeServers(serversText);
    if (field.error) {
        giveUp();
        said_ = serverFieldMessage(*field.error);
        failure_.reset();
        return Began::nothing;
    }
    const int64_t now = platform::systemTime();
    const int64_t allowed = kept_.history->burstAllowedFrom(field.servers, now);
    // A quiet request that comes too soon leaves the line as it was.
    if (allowed > now) {
        if (!quiet) {
            said_.clear();
            pacedUntil_ = allowed;
        }
        return Began::tooSoon;
    }
    // A running job is given up only after the pacing check, so a press that comes too soon keeps
    // the measurement already under way.
    giveUp();
    // The work owns copies of all it uses, and shares the history, which
    // learns of every request and kiss even once nobody waits for the work.
    struct Shared {
        std::vector<TimeServer> servers;
        std::shared_ptr<ServerHistory> history;
        MeasurementResult result;
    };
    auto shared = std::make_shared<Shared>(Shared{field.servers, kept_.history, {}});
    const bool started = job_.start(
        [shared](const std::atomic<bool>& givenUp) {
            shared->result = measureStandardTime(shared->servers, *shared->history, givenUp);
        },
        [this, shared] { finished(shared->result, shared->servers); });
    if (!started) {
        // A job that could not start is told as unreached, with no server tried.
        said_ = failedLine(unreachedReason(0));
        return Began::nothing;
    }
    // clockStepped measures the next step from this pair of PC time and counter.
    kept_.timeAndCounter = {now, platform::performanceCounter()};
    measuring_ = true;
    quiet_ = quiet;
    if (!quiet) {
        said_.clear();
        pacedUntil_.reset();
    }
    return Began::measuring;
}

void ClockSync::giveUp() {
    job_.giveUp();
    measuring_ = false;
    putOff_.reset();
}

void ClockSync::finished(const MeasurementResult& result, const std::vector<TimeServer>& servers) {
    measuring_ = false;
    said_.clear();
    if (std::optional<ClockReading> reading =
            readingOf(result, servers, platform::systemTime(), platform::performanceCounter(),
                      platform::performanceFrequency())) {
        kept_.reading = std::move(reading);
        failure_.reset();
    } else {
        failure_ = failureReason(result, servers);
    }
    if (changed_) changed_();
}

void ClockSync::clockStepped() {
    const bool userWaits = measuring_ && !quiet_;
    const bool measureAgain = measuring_ || putOff_ || kept_.reading;
    const int64_t now = platform::systemTime();
    const int64_t counter = platform::performanceCounter();
    const int64_t frequency = platform::performanceFrequency();
    if (kept_.reading) kept_.reading = carriedOverStep(*kept_.reading, now, counter, frequency);
    if (kept_.timeAndCounter) {
        const auto [time, counted] = *kept_.timeAndCounter;
        kept_.history->clockStepped(clockStep(time, counted, now, counter, frequency));
    }
    kept_.timeAndCounter = {now, counter};
    if (measuring_) {
        job_.giveUp();
        measuring_ = false;
    }
    // The redo is shown (false) when the user was waiting or a shown redo was already due, and
    // quiet (true) otherwise, so a shown redo never turns quiet.
    if (measureAgain) putOff_ = !(userWaits || (putOff_ && !*putOff_));
    if (changed_) changed_();
    tick();
}

void ClockSync::tick() {
    if (!putOff_ || measuring_) return;
    const ServerField field = parseTimeServers(kept_.serversText);
    if (field.error) {
        // A field that no longer parses drops the redo rather than failing it at each tick.
        putOff_.reset();
        return;
    }
    const int64_t now = platform::systemTime();
    if (kept_.history->burstAllowedFrom(field.servers, now) > now) return;
    const bool quiet = *putOff_;
    // The quiet flag is read first, since measure also clears putOff_ through giveUp.
    putOff_.reset();
    measure(kept_.serversText, quiet);
}
