#pragma once
// Synthetic left clicks at points given relative to a window's client area,
// made as one run.
//
// Each click travels as one SendInput call (a timed run's first as two, see
// stampFirstClick) whose inputs carry their screen positions: the press and
// release at the point, then the move back. Injected input is queued and
// handled later by the system, so a click that only moved the pointer and
// pressed "wherever the pointer is" would race its own move back; with the
// positions in the input, nothing can overtake the click.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/precise_wait.h"
#include "platform/pointer_input.h"

// Places the pointer at client point (x, y) of `window`; screen point when `window` is 0.
void moveCursorTo(HWND window, int32_t x, int32_t y);

// What every click of a run shares, read before the run: reading the pointer
// again between queued clicks could observe the run's own moves still in
// flight, and the monitors and the button do not change within a run's
// milliseconds. Read ahead of the moment a run waits for, none of it delays
// the first click.
struct ClickRunSetup {
    uint32_t buttonFlags;        // press and release of the primary button
    POINT home;                  // where the pointer goes back after every click
    platform::Desktop desktop;   // for the absolute coordinates
    std::vector<RECT> monitors;  // which points can be clicked at all
};
// Reads them now: the pointer's position is its home.
ClickRunSetup readClickRunSetup();

// How a run learns that Esc has been pressed, besides the key's state, which
// any thread can read. `hotkeyOnThisThread`: Esc is registered as the hotkey
// of a window of the thread that clicks, so a press arrives in its queue as a
// WM_HOTKEY message, sooner than the key state shows it. `stop`: set by
// another thread that saw the press (the window's, when a worker clicks).
struct EscapeSignals {
    bool hotkeyOnThisThread = false;
    const std::atomic<bool>* stop = nullptr;
};

// A run of clicks, as fast as the system takes them, that the user can stop
// by holding Esc and that stops by itself when the system refuses a click.
// A point that no monitor shows is skipped: the system would move the pointer
// to the nearest edge pixel and click whatever lies there.
class ClickRun {
public:
    enum class End {
        completed,        // every click asked for went in or was skipped (so far)
        stoppedByEscape,  // Esc was down, or pressed as the run's hotkey, before a click
        refused,          // the system inserted less than a whole click and its move back
    };

    // A run of what `setup` read. May be made and clicked on any thread, one
    // at a time.
    ClickRun(ClickRunSetup setup, EscapeSignals escape);
    // The same, read now, Esc registered as this thread's hotkey or not.
    explicit ClickRun(bool escapeIsHotkey = false);

    // Unless Esc is pressed or the run has already stopped, one primary-button
    // click at client point (x, y) of `window` (screen point when 0), with the
    // move back home in the same injection; nothing if no monitor shows that
    // point. False when the run has stopped.
    bool click(HWND window, int32_t x, int32_t y);

    // Sets the pointer home directly, once the run is over: the injected
    // moves back are asynchronous, and whoever reads the pointer next must
    // find it there. It goes one pixel aside first (aside()), so that the
    // last move always changes the pointer's position: a move to where the
    // system already thinks the pointer is would not reach the screen.
    void finish();

    POINT home() const { return setup_.home; }
    POINT aside() const;

    // Reads `clock` right after the first click's injection: when a timed
    // run's first click went in. That click's move back then follows in an
    // injection of its own. The clock must outlive the run.
    void stampFirstClick(const PreciseClock& clock) { stampClock_ = &clock; }
    // The process waited for the run's moment at a raised priority
    // (platform::holdStartPriority): it is put back right after the first
    // click's injection, so that a long run does not starve the target, or
    // at the run's end if no click went in.
    void releaseStartPriorityAfterFirstClick() { releasePriority_ = true; }
    std::optional<int64_t> firstClickTime() const { return firstClickTime_; }

    End end() const { return end_; }
    // Clicks whose press and release the system inserted.
    int64_t clicksMade() const { return clicksMade_; }
    // Points not clicked because no monitor shows them.
    int64_t pointsSkipped() const { return pointsSkipped_; }

private:
    bool escapePressed() const;
    void releaseStartPriority();

    ClickRunSetup setup_;
    EscapeSignals escape_;
    End end_ = End::completed;
    int64_t clicksMade_ = 0;
    int64_t pointsSkipped_ = 0;
    const PreciseClock* stampClock_ = nullptr;
    bool releasePriority_ = false;
    std::optional<int64_t> firstClickTime_;
};
