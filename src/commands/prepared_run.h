#pragma once
// A grid run made ready ahead of its moment. Everything it needs that does
// not depend on the moment is read on the user-interface thread and kept
// current while it waits: the target and the grid's offsets, the points and
// which of them a monitor shows, the verdict on the target, the pointer's
// home, the button and the screen's geometry. At the moment the run only
// asks whether the target is still the window that verdict was made for,
// and clicks from that reading, on whichever thread saw the moment come.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "commands/run_points.h"
#include "commands/run_preview.h"
#include "commands/target_checks.h"
#include "core/precise_wait.h"
#include "platform/win_types.h"
#include "pointer/click.h"
#include "start/run_starter.h"

// What a run did, for its box.
struct GridRunOutcome {
    const char* refusal = nullptr;  // why the target got no click at all, if it got none
    std::optional<ClickRun> run;    // the clicks, when there were any to make
    const char* startLabel = "";    // what started it, for the box's timing line: "定时", "变色"
    StartCue cue;                   // and when, on which clock
};

// One reading of all that: everything a run made on another thread reads,
// so that it reads nothing the user-interface thread may change meanwhile.
struct RunReadiness {
    HWND target = nullptr;  // the captured window, as the grid state had it
    RunGrid grid;           // the run's offsets from its client origin
    TargetVerdict verdict;
    ClickRunSetup setup;
    RunPreview preview;    // the run's points on the screen, for the marks and the dialog; none for a run made at once
    bool coveredByDialog;  // the waiting dialog lies over one of them
};

// When and how the run starts.
struct RunMoment {
    const char* label = "";  // for the box's timing line: "定时", "变色"; "" for none
    StartCue cue;
    // Read right after the first click's injection, for the box; none for a
    // run with no moment.
    const PreciseClock* clock = nullptr;
    // The start's priority was raised for the moment: put back right after
    // the first click's injection.
    bool releasePriority = false;
};

class PreparedRun {
public:
    // Reads it all anew, on the user-interface thread. `dialog`: a window of
    // ours that waits with the run, which it must not click through. `waits`:
    // false for a run made at once, whose points nobody looks at before it.
    void refresh(std::optional<RECT> dialog, bool waits = true);
    // The last reading; nothing before the first. Any thread.
    std::shared_ptr<const RunReadiness> readiness() const;

    // The run, made now on the calling thread, once ready: a quick look that
    // the target is still the window judged, then every click. Nothing, and
    // nothing done, when it is not on the window's thread and the dialog lies
    // over one of its points, which only that thread can move away.
    std::optional<GridRunOutcome> run(const RunMoment& moment, EscapeSignals escape, bool onWindowThread) const;
    // Whether a run made now would be refused without a click, as the last
    // reading and a quick look now tell. Any thread.
    bool refusedNow() const;

private:
    // The user-interface thread replaces the reading while the watching
    // thread may take it. Each holds this only to copy a pointer: a spin of a
    // few instructions, never a wait for the system at the run's moment.
    class PointerLock {
    public:
        void lock() const {
            while (held_.test_and_set(std::memory_order_acquire)) {
            }
        }
        void unlock() const { held_.clear(std::memory_order_release); }

    private:
        mutable std::atomic_flag held_ = ATOMIC_FLAG_INIT;
    };

    PointerLock lock_;
    std::shared_ptr<const RunReadiness> readiness_;
};
