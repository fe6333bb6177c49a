#pragma once
// The steps of the timed start tests: the dialog opened with Ctrl+T, times
// on the system clock as the dialog's field takes them, and the recorder's
// performance counter stamps read as system times.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "steps/dialogs.h"
#include "support/click_recorder.h"
#include "support/poll.h"
#include "support/system_time.h"
#include "support/vostrel.h"

namespace e2e {

// What the dialog 定时点击 must look like at 100 %.
extern const ExpectedDialog kTimedStartDialog;

struct SetTime {
    std::string text;  // as typed into the field
    int64_t due;       // the system time it names
};
// A time `ahead` from now, to the millisecond.
SetTime setTimeAhead(milliseconds ahead);

// Brings the main window forward and presses Ctrl+T; returns the dialog once
// it has the focus in its field, or nullptr.
HWND openTimedStartDialog(const Vostrel& app);
// Opens the dialog, types the time and presses Enter; returns the dialog
// once it waits, or nullptr.
HWND startTimedRun(const Vostrel& app, const SetTime& at);
// `count` timed starts in a row of the grid captured, whose clicks the
// target logs as `expected`, each set a second ahead: every run exact, and
// the pointer back where it was when the wait began, within a second of the
// box and still there 300 ms later.
void timedStartsInARowLeaveThePointerHome(const Vostrel& app, const ClickRecorder& target,
                                          const std::vector<std::string>& expected, int count);
// The dialog waiting for a time a minute ahead, with the target minimized:
// the countdown and the warning on the explaining line's two lines.
void startWaitingWithMinimizedTarget(HWND dialog, HWND target);

}  // namespace e2e
