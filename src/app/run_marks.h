#pragma once
// Marks on the screen at the points a click run would click, so that the user
// sees the grid on the target itself before the run. The Windows build links
// win32/run_marks_window.cpp; the unit tests link a fake that records calls.
//
// The marks take no click, no activation and no focus, and stay above every
// window. They belong to a moment in which the main window waits on something
// modal (a box): they go with the window activated after they were asked
// for (that box) as it is destroyed, and in any case whenever the main window is
// enabled again, so they never outlive that moment nor exist while a run clicks.

#include <memory>
#include <optional>
#include <vector>

#include "platform/win_types.h"

struct RunMarks {
    std::optional<POINT> clientOrigin;  // the target's client origin on the screen; none when off screen
    std::vector<POINT> gridPoints;      // screen points of the grid, each once
    // A screen rectangle the marks leave as it is: the square the screen
    // trigger watches, the cell a refresh start watches, whose pixels must
    // be the target's own.
    std::optional<RECT> keptClear;
    // The button a refresh start clicks to refresh the page, in a colour of
    // its own; none when there is none.
    std::optional<POINT> refreshButton;
};

// The windows that show the marks, on the user-interface thread.
class RunMarksWindows {
public:
    RunMarksWindows();
    ~RunMarksWindows();
    RunMarksWindows(const RunMarksWindows&) = delete;
    RunMarksWindows& operator=(const RunMarksWindows&) = delete;

    // Shows `marks`, replacing whatever marks are shown (the same marks again
    // change nothing on the screen). Marks showing nothing remove them.
    void show(const RunMarks& marks);
    // Removes the marks; nothing happens when none are shown.
    void hide();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
