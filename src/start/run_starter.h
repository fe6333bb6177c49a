#pragma once
// What a start that waits for its moment asks of the run it starts: the
// command that owns the run implements it, and the start's model (the timed
// start's, the screen trigger's) calls it and nothing else of the command's.
// So every way to start a run has one shape: a dialog talks to its model,
// the model to this, and the command makes the run and tells how it went
// once the dialog has gone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/precise_wait.h"
#include "platform/win_types.h"

class RunStarter {
public:
    // Where the run's points are on the screen now, on the user-interface
    // thread: a dialog that waits with it goes clear of them.
    virtual std::vector<POINT> screenPoints() = 0;
    // 开始, on the user-interface thread: everything the run needs that does
    // not depend on its moment is made ready now, so that none of it is left
    // for the moment: the run's points and which of them a monitor shows, the
    // verdict on the target (gone, replaced, minimized, run as
    // administrator), Esc claimed, the pointer's home, the pointer input
    // warmed. `dialog`: where the waiting dialog is, which the run must not
    // click through. Returns what the dialog says of the target, or "".
    virtual std::string prepare(std::optional<RECT> dialog) = 0;
    // About ten times a second while it waits, on the user-interface thread:
    // keeps all that current. Returns what the dialog says of the target, or "".
    virtual std::string refresh(std::optional<RECT> dialog) = 0;
    // The moment has come, as `startTime` (system time) says: the run, made
    // now, its first click timed on `clock`. On the watching thread
    // (`onWindowThread` false) or on the user-interface thread, once. False,
    // and nothing done, when it cannot be made from a thread other than the
    // window's: the dialog lies over one of its points, and only the window's
    // thread can move it away.
    virtual bool run(int64_t startTime, const PreciseClock& clock, bool onWindowThread) = 0;
    // Esc was pressed, as the window's hotkey, while the run is made on
    // another thread: it stops before its next click.
    virtual void stop() = 0;
    // The wait is over, given up or come, on the user-interface thread: what
    // it showed goes (the run's marks).
    virtual void waitOver() = 0;

protected:
    ~RunStarter() = default;
};
