#pragma once
// The refresh start's watch: what its worker does at each look. The first
// point's cell is read where the target puts it now, reads that say nothing
// about the page are told apart as the screen trigger tells them (the
// pointer in the cell, another window over the point), and the rule is
// asked what to do.
//
// Where the pointer is and which window lies over the point cost more than
// a read under Wine: they are asked every 10 ms, anew whenever a read shows
// a new look (a hover lights the slot up), and just before the read that
// completes a look's hold, which may start the run at once.

#include <cstdint>
#include <optional>

#include "core/precise_wait.h"
#include "platform/screen.h"
#include "start/refresh_rule.h"
#include "start/screen_watch.h"

class RefreshWatch {
public:
    // `clock` stamps each read; it must outlive the watch.
    RefreshWatch(const WatchedSlot& slot, const PreciseClock& clock, const RefreshRule::Settings& settings);

    struct Look {
        RefreshRule::Verdict verdict;
        int64_t time;  // when the cell was read (system time)
    };
    // One read of the cell and the rule's verdict, on the watch's worker thread.
    Look look();
    // The refresh the rule asked for went at `time`.
    void refreshed(int64_t time) { rule_.refreshed(time); }

    // When the look shown now will have held and open the page; nothing
    // when it will not (RefreshRule::opensAt).
    std::optional<int64_t> opensAt() const { return rule_.opensAt(); }
    // Asks now whether the next read counts, for the read that completes a hold.
    void askConditionsNow();

    int32_t refreshes() const { return rule_.refreshes(); }
    RefreshRule::Seen seen() const { return rule_.seen(); }

private:
    WatchedSlot slot_;
    const PreciseClock& clock_;
    RefreshRule rule_;
    std::optional<platform::ScreenReader> reader_;  // made on the worker, at its first look
    std::optional<POINT> lastOrigin_;
    int32_t dpi_ = 96;
    ReadConditions conditions_;
};
