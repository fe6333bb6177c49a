#pragma once
// The screen trigger's watch: what its worker does at each look. The watched
// square is read where the target puts the first grid point now, reads that
// say nothing about the slot are told apart, and the rule is asked.
//
// A look is a screen read, made a millisecond after the one before began:
// under Wine a read takes a few tens of microseconds; on Windows with desktop
// composition it waits for the compositor's next frame, and the next look
// comes as soon as it returns, never after a backlog. What tells a read that
// counts from one that does not (where the pointer is, which window lies
// over the point) costs more than a read under Wine, so it is asked afresh
// whenever a read shows the slot changed, and otherwise every 10 ms: enough
// to take the baseline anew after a hover.

#include <atomic>
#include <cstdint>
#include <optional>

#include "core/precise_wait.h"
#include "platform/screen.h"
#include "platform/threads.h"
#include "start/trigger_rule.h"

// What the trigger watches: the first grid point of the captured target.
struct WatchedSlot {
    HWND target;                 // the captured window; 0: the offsets are screen points
    POINT offset;                // the first grid point, from the target's client origin
    int32_t xSpacing, ySpacing;  // between columns and rows: the size of the pointer's cell
};

// The first point on the screen now; nothing when the target's client origin
// cannot be read (it has gone).
std::optional<POINT> firstPointOnScreen(const WatchedSlot& slot);
// The pointer is in the first point's cell, or, when `orPassedWithinMs` is
// given, has passed through it in that many milliseconds. Nothing when the
// pointer cannot be read.
std::optional<bool> pointerInCell(const WatchedSlot& slot, POINT firstPoint, uint32_t orPassedWithinMs = 0);
// The window at the first point belongs to another top-level window than the
// target's; never so when there is no target.
bool firstPointCovered(const WatchedSlot& slot, POINT firstPoint);

namespace screen_watch {
inline constexpr int64_t kLookInterval = 10'000;  // 1 ms, in 100 ns units
// A change is looked at again this long after it was first seen, to confirm it.
inline constexpr int64_t kConfirmInterval = trigger_rule::kConfirmSpan;
inline constexpr int64_t kConditionsInterval = 100'000;  // 10 ms
// The pointer is asked where it is every 10 ms: one that passed through the
// cell in between may have lit the slot up. So when a read shows the change,
// where the pointer has been over this many milliseconds is looked at too:
// the gap, the tick's steps of up to 16 ms, and the frames the target may
// take to paint its hover. Only then: under Wine the record can show, as
// just made, positions the pointer left long before, and a watch that took
// each for a pass would keep taking its baseline anew.
inline constexpr uint32_t kPointerPassSpan = 50;
}  // namespace screen_watch

// Whether a read of the first point counts: not while the pointer is in its
// cell or a window lies over the point. Asked every 10 ms, or anew when the
// caller says so (a read that shows something new); between, the last
// answer stands. A pointer that cannot be read is taken to be where it was
// last seen, and one never seen to be in the way.
class ReadConditions {
public:
    // `orPassedWithinMs`: when asked, a pointer that passed through the
    // cell in that many milliseconds is in the way too (pointerInCell).
    bool clear(const WatchedSlot& slot, int64_t time, POINT firstPoint, bool askAnew, uint32_t orPassedWithinMs = 0);

private:
    std::optional<bool> pointerClear_;
    bool clear_ = false;
    std::optional<int64_t> askedAt_;
};

class ScreenWatch {
public:
    // `clock` stamps each read; it must outlive the watch.
    ScreenWatch(const WatchedSlot& slot, const PreciseClock& clock);

    // One look, on the watch's worker thread.
    platform::WatchStep look();

    // When the read that completed the change was made (system time).
    // Read on the thread the watch hands over to: written before the hand-over.
    int64_t changeSeenAt() const { return changeSeenAt_.load(std::memory_order_acquire); }
    int64_t looks() const { return looks_; }
    // The first point has kept changing too much for a baseline for a while:
    // the watch cannot see the slot's change until it settles. Any thread.
    bool unsettled() const { return unsettled_.load(std::memory_order_relaxed); }

private:
    WatchedSlot slot_;
    const PreciseClock& clock_;
    TriggerRule rule_;
    std::optional<platform::ScreenReader> reader_;  // made on the worker, at its first look
    std::optional<POINT> lastOrigin_;
    int32_t dpi_ = 96;
    ReadConditions conditions_;
    bool confirming_ = false;  // the last read showed the change: this one may confirm it
    std::atomic<bool> unsettled_{false};
    std::atomic<int64_t> changeSeenAt_{0};
    int64_t looks_ = 0;
};
