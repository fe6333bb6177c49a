#pragma once
// The steps of the run-mark tests, on any desktop: a capture whose box stays
// open, the marks it must show on the target, what they must not take, and
// their end when the box is dismissed, each timed.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "support/desktop.h"
#include "support/screen.h"

namespace e2e {

// How a mark looks: a body of its colour between black edges, the marked
// pixel itself showing the target.
inline constexpr COLORREF kMarkEdge = RGB(0, 0, 0);
inline constexpr COLORREF kGridMark = RGB(0, 230, 0);
inline constexpr COLORREF kOriginMark = RGB(0, 160, 255);

struct ExpectedMarks {
    POINT origin;             // the client origin's point on the screen
    std::vector<POINT> grid;  // every grid point's, on screen
    // How far the ring reaches from its point along a row or column: the
    // pixel next to the point is edge, then body up to the outer edge here.
    int reach;
};

// The grid's points on the target where it is now, each on screen.
ExpectedMarks marksOf(const ClickRecorder& target, const Grid& grid, int reach);

// Where the screen differs from the marks: each mark's row and column through
// its point, and every other pixel of `white` (screen coordinates) white,
// except inside `covered`, where only the rings are looked at (a window
// under the marks). At most a few descriptions; none when all is right.
std::vector<std::string> markFaults(const ExpectedMarks& marks, const RECT& white,
                                    const std::optional<RECT>& covered = std::nullopt);
// Whether the screen shows the client origin's mark and the highest and the
// lowest grid marks: their edges and body along the row through each point. A look
// at three short rows, cheap enough to time the marks' appearance by; `seenAt`,
// if given, is set to when the last of them was read.
bool probeMarks(const ExpectedMarks& marks, std::chrono::steady_clock::time_point* seenAt = nullptr);
// Whether the screen shows no mark colour on the rows probeMarks looks at.
bool probeMarksGone(const ExpectedMarks& marks, std::chrono::steady_clock::time_point* seenAt = nullptr);
// Whether any pixel of `area` has a mark's colour; `seenAt`, if given, is set
// to when the screen was read.
bool anyMarkColour(const RECT& area, std::chrono::steady_clock::time_point* seenAt = nullptr);

// Vostrel's windows that show the marks (visible, of their own class).
std::vector<HWND> markWindows(DWORD processId);

class RunMarkSteps : public GridRuns {
protected:
    RunMarkSteps(ClickRecorder::Placement target, POINT resting) : GridRuns(target, resting), restingPoint(resting) {}

    // The grid typed, 取坐标 pressed and the pointer put on the first grid
    // point; returns the capture's box once it is seen (and the time it was
    // seen), and then moves the pointer back to rest.
    std::optional<MessageBoxView> openCaptureBox(const Grid& grid);

    // Waits until the screen shows the highest and lowest marks (probeMarks), and
    // fails unless that was within `limit` of the box being seen; then checks
    // every mark and the white between them (markFaults). Returns how long
    // after the box was seen the probe found the marks, so that the check of
    // the whole screen, which takes a while itself, is not counted.
    milliseconds waitForMarks(const ExpectedMarks& marks, const RECT& white, const std::optional<RECT>& covered,
                              milliseconds limit);

    // The marks take no click (WindowFromPoint gives the target at marked
    // pixels), no activation, and are above every window, the box included.
    void expectMarksTakeNothing(const ExpectedMarks& marks, const MessageBoxView& box) const;

    // Dismisses the box and returns how long until the probe's marks were
    // gone from the screen (probeMarksGone); checks that the marks' windows
    // were gone before Vostrel's window was enabled again, and that no mark
    // colour is left in `area` after.
    milliseconds dismissAndWaitUntilGone(const MessageBoxView& box, const ExpectedMarks& marks, const RECT& area);

    // The default 7 x 5 grid marked while the capture's box is open, its
    // rings reaching `ringReach` from their points: every mark and the white
    // between them within 100 ms of the box, the marks taking nothing, and
    // gone within 100 ms of its dismissal; then a run clicks it exactly.
    // `desktop` names the desktop in what it prints.
    void expectDefaultGridMarkedWithTheBox(int ringReach, const char* desktop);

    // A run of many clicks started by a click on 点击, with `limit` for its
    // box and for the target to log them; returns the events it logged.
    std::vector<std::string> longRun(size_t expectedEventCount, milliseconds limit);

    std::chrono::steady_clock::time_point boxSeen;
    POINT restingPoint;
};

}  // namespace e2e
