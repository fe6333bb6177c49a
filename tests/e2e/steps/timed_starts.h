#pragma once
// The steps of the timed start tests: the dialog opened with Ctrl+T, times
// on the system clock as the dialog's field takes them, and the recorder's
// performance counter stamps read as system times.

#include <windows.h>

#include <cstdint>
#include <string>

#include "support/poll.h"
#include "support/vostrel.h"

namespace e2e {

// What the dialog must look like at 100 %: written out here, not taken from
// the program.
struct ExpectedDialogControl {
    const char* name;
    int id;
    const char* className;
    int x, y, width, height;  // relative to the client area
};
inline constexpr int kDialogClientWidth = 340;
inline constexpr int kDialogClientHeight = 174;
extern const ExpectedDialogControl kExpectedDialogControls[6];

constexpr int64_t kUnitsPerMs = 10'000;  // system time: 100 ns units

int64_t preciseSystemTime();
// "15:00:00.000": the local time of a system time, to the millisecond.
std::string localClockText(int64_t systemTime);

struct SetTime {
    std::string text;  // as typed into the field
    int64_t due;       // the system time it names
};
// A time `ahead` from now, to the millisecond.
SetTime setTimeAhead(milliseconds ahead);

// The system time at which the performance counter read `stamp` (in any
// process: it is one clock).
int64_t systemTimeOfCounter(long long stamp);

// Brings the main window forward and presses Ctrl+T; returns the dialog once
// it has the focus in its field, or nullptr.
HWND openTimedStartDialog(const Vostrel& app);
HWND dialogControl(HWND dialog, int id);

// The dialog's controls at `dpi`: each length of the 100 % table scaled by
// dpi / 96 (exact at 96 and 144), and the client area around them.
void expectDialogLayoutAt(HWND dialog, int dpi);
// Each label's drawn text lies inside its box: text wider or taller than the
// box would be cut off at its edge.
void expectDialogTextsInsideTheirBoxes(HWND dialog);
// The dialog waiting for a time a minute ahead, with the target minimized:
// the countdown and the warning on the explaining line's two lines.
void startWaitingWithMinimizedTarget(HWND dialog, HWND target);

}  // namespace e2e
