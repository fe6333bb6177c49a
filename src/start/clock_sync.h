#pragma once
// The standard time for the timed start (对时): measured from the time
// servers the user names, on the user's press, or quietly before a moment
// on standard time and after a step of the PC's clock; kept while the
// program runs; carried over a step of the PC's clock. The clock line the
// dialog shows says where it stands.
//
// No server gets a new burst within 15 s of its last request: a press of
// 对时 sooner keeps the reading and says when it can measure again, and a
// measurement that a step of the clock calls for waits until then.
//
// Nothing is sent but on these occasions, to the servers named, and nothing
// of it is written anywhere: it lasts until the program ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clock/measurement.h"
#include "clock/server_history.h"
#include "clock/time_servers.h"
#include "platform/threads.h"
#include "start/clock_reading.h"

// What the program keeps of the standard time for every timed start while
// it runs: the fields as typed, the last reading, how the servers were dealt
// with (shared with measurements that may outlive a dialog).
struct StandardTimeKept {
    std::string serversText{kDefaultTimeServers};
    std::string advanceText{"0"};
    std::optional<ClockReading> reading;
    std::shared_ptr<ServerHistory> history = std::make_shared<ServerHistory>();
    // The PC's time and the performance counter read together when a
    // measurement began, or the clock was last set: how far the clock is set
    // next is told against it.
    std::optional<std::pair<int64_t, int64_t>> timeAndCounter;
};

class ClockSync {
public:
    explicit ClockSync(StandardTimeKept& kept) : kept_(kept) {}
    ClockSync(const ClockSync&) = delete;
    ClockSync& operator=(const ClockSync&) = delete;

    // Called on the user-interface thread whenever the standard time may have
    // changed: a measurement ended, or the PC's clock was set.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    enum class Began {
        measuring,
        tooSoon,  // a server named was asked within the last 15 s: later
        nothing,  // the field names no server as it must, or no thread could be had
    };
    // Measures from the servers of `serversText`, which is kept. A field that
    // names no server as it must sends nothing, and the line says why.
    // Servers asked within the last 15 s are not asked again: the
    // measurement under way, if any, goes on, and the line says when 对时 can
    // measure again (not when quiet). Quiet: the line goes on showing the
    // reading while it measures, and a failure keeps it, with its grown
    // bound. Otherwise a measurement under way is given up first.
    Began measure(std::string_view serversText, bool quiet);
    // Nobody waits for the measurement under way, or put off, any more.
    void giveUp();
    bool measuring() const { return measuring_; }

    // Standard time less the PC's, once measured.
    std::optional<int64_t> offset() const;
    // How old the reading is now; 0 without one.
    int64_t readingAge() const;
    // The clock line at PC time `now`.
    std::string line(int64_t now) const;

    // Windows set the PC's clock: the reading, and the times the servers were
    // asked, are carried over the step at once, as the performance counter
    // tells it; a measurement under way, whose samples mixed the clocks
    // before and after, is given up. Either way the standard time is
    // measured again, quietly unless the user's measurement was under way,
    // as soon as the servers may be asked.
    void clockStepped();
    // Ten times a second: a measurement put off for the servers' sake begins
    // once they may be asked.
    void tick();

private:
    void finished(const MeasurementResult& result, const std::vector<TimeServer>& servers);

    StandardTimeKept& kept_;
    std::function<void()> changed_;
    bool measuring_ = false;
    bool quiet_ = false;
    std::optional<bool> putOff_;  // a measurement a step of the clock called for, quiet or not
    std::string said_;            // what the line says instead of anything else: a field's error
    // Why the last measurement gave no reading; the reading before, if any, stays.
    std::optional<std::string> failure_;
    std::optional<int64_t> pacedUntil_;  // a press came too soon: the servers may be asked from then
    platform::Job job_;
};
