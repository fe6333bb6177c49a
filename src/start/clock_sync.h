#pragma once
// The standard time for the timed start (对时): measured from the time
// servers the user names, on the user's press, or quietly before the moment
// of a long wait; kept while the program runs; carried over a step of the
// PC's clock. The clock line the dialog shows says where it stands.
//
// Nothing is sent but on these occasions, to the servers named, and nothing
// of it is written anywhere: it lasts until the program ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "clock/server_refusals.h"
#include "clock/standard_time.h"
#include "clock/time_servers.h"
#include "platform/threads.h"

// What the program keeps of the standard time for every timed start while
// it runs: the fields as typed, the last reading, the servers that refused us.
struct StandardTimeKept {
    std::string serversText{kDefaultTimeServers};
    std::string advanceText{"0"};
    std::optional<ClockReading> reading;
    int64_t readingCounter = 0;  // the performance counter when the reading's sample came
    ServerRefusals refusals;
};

class ClockSync {
public:
    explicit ClockSync(StandardTimeKept& kept) : kept_(kept) {}
    ClockSync(const ClockSync&) = delete;
    ClockSync& operator=(const ClockSync&) = delete;

    // Called on the user-interface thread whenever the standard time may have
    // changed: a measurement ended, or the PC's clock was set.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // Measures from the servers of `serversText`, which is kept. A field that
    // names no server as it must sends nothing, and the line says why. Quiet:
    // the line goes on showing the reading while it measures, and a failure
    // keeps it, aged. A measurement under way is given up first.
    void measure(std::string_view serversText, bool quiet);
    // Nobody waits for the measurement under way any more.
    void giveUp();
    bool measuring() const { return measuring_; }

    // Standard time less the PC's, once measured.
    std::optional<int64_t> offset() const;
    // The clock line at PC time `now`.
    std::string line(int64_t now) const;

    // Windows set the PC's clock: the offset is carried over the step at
    // once, as the performance counter tells it, and measured again quietly.
    void clockStepped();

private:
    void finished(const MeasurementResult& result, const std::vector<TimeServer>& servers, ServerRefusals refusals);

    StandardTimeKept& kept_;
    std::function<void()> changed_;
    bool measuring_ = false;
    bool quiet_ = false;
    std::string said_;   // what the line says instead of the reading: a field's error, a failure
    bool aged_ = false;  // the last measurement failed: the reading shown is kept from before, with its age
    platform::Job job_;
};
