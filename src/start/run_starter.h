#pragma once
// What a start that waits for its moment asks of the run it starts, in two
// parts: what keeps the run ready while the start waits, and what makes it
// once the moment has come. The command that owns the run implements both
// (commands/waiting_run.h); the start's model (the timed start's, the screen
// trigger's, the refresh start's) calls them and nothing else of the
// command's. So every way to start a run has one shape: a dialog talks to its
// model, the model to these.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/precise_wait.h"
#include "platform/win_types.h"

// Keeps a run ready while its start waits, all on the user-interface thread.
class RunKeeper {
public:
    // Where the run's points are on the screen now: a dialog that waits with
    // it goes clear of them.
    virtual std::vector<POINT> screenPoints() = 0;
    // 开始: everything the run needs that does not depend on its moment is
    // made ready now, so that none of it is left for the moment: the run's
    // points and which of them a monitor shows, the verdict on the target
    // (gone, replaced, minimized, run as administrator), Esc claimed, the
    // pointer's home, the pointer input warmed. `dialog`: where the waiting
    // dialog is, which the run must not click through. Returns what the
    // dialog says of the target, or "".
    virtual std::string prepare(std::optional<RECT> dialog) = 0;
    // About ten times a second while it waits: keeps all that current.
    // Returns what the dialog says of the target, or "".
    virtual std::string refresh(std::optional<RECT> dialog) = 0;
    // The moment is near, and a worker will watch for it: the start's
    // priority is raised from now until the run's first click, or until the
    // wait is over.
    virtual void holdPriorityUntilRun() = 0;
    // The wait is over, given up or come: what it showed goes (the run's
    // marks), and a priority raised for it is put back.
    virtual void waitOver() = 0;

protected:
    ~RunKeeper() = default;
};

// A refresh start's part in the box: how many times the page was refreshed,
// and when its first point was seen changed (the PC's system time).
struct RefreshCue {
    int32_t refreshes;
    int64_t changeSeenAt;
};

// What started a run, for the line its box adds: when, and on which clock.
struct StartCue {
    int64_t startTime = 0;  // system time: the time set, or when the change was seen
    // The start's times are on standard time, this far from the PC's.
    std::optional<int64_t> standardTime;
    std::optional<RefreshCue> refresh;
};

// Makes the run once its moment has come, from the snapshot the keeper last
// made: the target is only asked whether it is still the window judged.
class RunStarter {
public:
    // The moment has come: the run, made now on the calling thread, its first
    // click's time read on `clock`. On the watching thread (`onWindowThread`
    // false) or on the user-interface thread, once. False, and nothing done,
    // when it cannot be made from a thread other than the window's: the
    // dialog lies over one of its points, and only the window's thread can
    // move it away.
    virtual bool run(const StartCue& cue, const PreciseClock& clock, bool onWindowThread) = 0;
    // On the user-interface thread once the dialog has gone: waits for the
    // PC's `pcMoment` on this thread, to the tenth of a millisecond, then
    // runs. Esc held in the wait's last moments gives the moment up: no
    // click, no box.
    virtual void runAt(int64_t pcMoment, const StartCue& cue) = 0;
    // Esc was pressed, as the window's hotkey, while the run is made on
    // another thread: it stops before its next click.
    virtual void stop() = 0;
    // Whether a run made now would be refused without a click (the target
    // gone, replaced, minimized or run as administrator), as the last look
    // and a quick one now tell. Any thread.
    virtual bool refusedNow() = 0;
    // The start ended with no run, for a reason its box gives once the
    // dialog has gone (`why`, a warning).
    virtual void endWithoutRun(std::string why) = 0;

protected:
    ~RunStarter() = default;
};
