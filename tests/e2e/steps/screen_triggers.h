#pragma once
// The steps of the screen trigger's tests: the dialog 变色点击 opened with
// Ctrl+G, its table at 100 %, and a watch begun with 开始.

#include <windows.h>

#include <string>

#include "steps/dialogs.h"
#include "steps/grid_runs.h"
#include "support/vostrel.h"

namespace e2e {

extern const ExpectedDialog kScreenTriggerDialog;

// The slot's colours: grey before, green once it opens.
inline constexpr COLORREF kSlotGrey = RGB(200, 200, 200);
inline constexpr COLORREF kSlotGreen = RGB(48, 192, 64);

inline const std::string kBeforeWatching = "按“开始”后看住第一个点；请把鼠标移开这个点";

// Opens the dialog with Ctrl+G; returns it once 开始 has the focus, or nullptr.
HWND openScreenTriggerDialog(const Vostrel& app);
// Clicks 开始, and waits until the state line says that it watches.
bool startWatching(HWND dialog);

// A Vostrel and a click recorder with a grey slot, 41 px across, around the
// first grid point (30, 40) of a 2 x 3 grid, wherever the desktop puts them.
class ScreenTriggerRuns : public GridRuns {
protected:
    static constexpr RECT kSlot{10, 20, 51, 61};
    static inline const Grid kGrid{{30, 40}, "100", "33", "2", "3"};

    ScreenTriggerRuns(ClickRecorder::Placement target, POINT restingPoint)
        : GridRuns(target, restingPoint, {.timestamps = true, .slot = kSlot}), restingPoint_(restingPoint) {}

    // Captured, the pointer moved off the slot as the dialog asks, the dialog open.
    HWND captureAndOpen();
    // Whether a click reached the target within `span`.
    bool clickedWithin(milliseconds span) const;
    // The slot turns green; the run it starts must be exact, its first click
    // soon after the paint, its box saying when the change was seen.
    void expectRunOnTheChange();
    // What changes pixels without opening the slot, as a user's desktop does
    // while the watch goes on: the pointer over the slot, which lights it up;
    // a caret blinking through it; another program's window dragged across
    // it. None of them starts a run, and the watch goes on.
    void expectNoRunOnAHoverACaretOrAPassingWindow(HWND dialog);

private:
    POINT restingPoint_;
};

}  // namespace e2e
