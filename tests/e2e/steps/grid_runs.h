#pragma once
// The steps of the click-run tests, wherever the desktop puts the target: a
// capture through the window as a user makes it, and runs started with the
// mouse, each checked for its box and for the pointer coming back.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/click_recorder.h"
#include "support/vostrel.h"

namespace e2e {

inline const std::string kRunDone = "抢班完成";

struct Grid {
    POINT first;  // client point captured
    std::string xSpacing, ySpacing, xCount, yCount;
};

// "down x y" and "up x y" for every click of one run, in order: the client
// origin, then all rows of the first column, then the next column.
std::vector<std::string> expectedEvents(POINT first, int xSpacing, int ySpacing, int columns, int rows);

// The pointer read every few milliseconds for `span`, as a program reading it
// would see it: where it was read last, and the first place other than
// `home`, if any.
struct PointerWatch {
    POINT last;
    std::optional<POINT> stray;
};
PointerWatch watchPointer(POINT home, milliseconds span);

// A Vostrel and a click recorder at `target`, with the pointer resting at
// `restingPoint` (bare desktop) when each test starts.
class GridRuns : public testing::Test {
protected:
    GridRuns(ClickRecorder::Placement target, POINT restingPoint, ClickRecorderOptions options = {})
        : placement_(target), restingPoint_(restingPoint), options_(options) {}

    void SetUp() override;

    void waitUntilEnabled() const;

    // The parameters typed, 取坐标 clicked, the pointer put on the first grid
    // point of the target.
    void capture(const Grid& grid, const std::string& boxText = "已经取到坐标");

    // One run started by a click on 点击; returns the events the target logged
    // for it, and checks the box that ends the run and that the pointer came
    // back to the button after every click. (The mouse, not the keyboard:
    // under Wine without a window manager, the keyboard focus after a message
    // box is not reliably back in the window.)
    std::vector<std::string> run(size_t expectedEventCount);
    // The same for a run that ends with a warning box of this text instead.
    std::vector<std::string> runWarned(size_t expectedEventCount, const std::string& warning);

    std::unique_ptr<ClickRecorder> target;
    Vostrel app;

private:
    std::vector<std::string> run(size_t expectedEventCount, const std::string& boxText, bool warning);

    ClickRecorder::Placement placement_;
    POINT restingPoint_;
    ClickRecorderOptions options_;
};

}  // namespace e2e
