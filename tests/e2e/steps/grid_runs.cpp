/*
 * Drives the click-run tests through Vostrel's window and a click recorder. SetUp makes the
 * recorder and rests the pointer, capture types the grid, clicks 按钮1 and holds the pointer on the
 * first grid point until the capture's box comes, and run clicks 按钮2 and reads the box that ends
 * the run. After dismissing a box, both wait until the main window is enabled again, so the next
 * step finds it taking input.
 */
#include "steps/grid_runs.h"

#include <chrono>
#include <optional>

#include "portable/grid_run.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace e2e {

std::vector<std::string> expectedEvents(POINT first, int xSpacing, int ySpacing, int columns, int rows) {
    // gridRunPoints gives the points in run order and clickEvents turns each one into its press
    // and release.
    return clickEvents(gridRunPoints(first, xSpacing, ySpacing, columns, rows));
}

PointerWatch watchPointer(POINT home, milliseconds span) {
    // stray stays empty until the first reading away from home and is never replaced after that;
    // last is overwritten on every poll.
    PointerWatch watched{cursorPosition(), std::nullopt};
    const auto end = std::chrono::steady_clock::now() + span;
    // The predicate does the reading, so waitUntil's polling sets how often the pointer is
    // sampled; its limit is span plus kPromptly so that the deadline ends the watch.
    waitUntil(
        [&] {
            watched.last = cursorPosition();
            if (!samePoint(watched.last, home) && !watched.stray) watched.stray = watched.last;
            return std::chrono::steady_clock::now() >= end;
        },
        span + kPromptly);
    return watched;
}

void GridRuns::SetUp() {
    target = std::make_unique<ClickRecorder>(placement_, options_);
    ASSERT_TRUE(movePointer(restingPoint_));
}

void GridRuns::waitUntilEnabled() const {
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
}

void GridRuns::capture(const Grid& grid, const std::string& boxText) {
    app.setGrid(grid.xSpacing, grid.ySpacing, grid.xCount, grid.yCount);
    ASSERT_TRUE(clickWindow(app.control(按钮1)));
    ASSERT_TRUE(movePointer(target->onScreen(grid.first)));
    const auto box = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    ASSERT_TRUE(box.has_value());
    ASSERT_EQ(box->text, boxText);
    dismissMessageBox(box->window);
    waitUntilEnabled();
}

std::vector<std::string> GridRuns::run(size_t expectedEventCount) { return run(expectedEventCount, kRunDone, false); }

std::vector<std::string> GridRuns::runWarned(size_t expectedEventCount, const std::string& warning) {
    return run(expectedEventCount, warning, true);
}

std::vector<std::string> GridRuns::run(size_t expectedEventCount, const std::string& boxText, bool warning) {
    // Events logged before the click are counted so the result can drop them: 12 earlier events
    // and 70 expected mean a wait for 82 and a result from index 12 on.
    const size_t before = target->events().size();
    const POINT home = centre(windowRect(app.control(按钮2)));
    EXPECT_TRUE(clickWindow(app.control(按钮2)));
    const auto box = app.waitForMessageBox(kPromptly);
    EXPECT_TRUE(box.has_value());
    if (!box) return {};
    EXPECT_EQ(box->caption, "信息：");
    EXPECT_EQ(box->text, boxText);
    EXPECT_EQ(showsIcon(box->window), warning) << "a warning has its icon, and nothing else has one";
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "the box is task-modal";
    // Every click was injected before the box opened; allow the target to
    // catch up with its queue, then look for anything extra.
    auto events = target->waitForEvents(before + expectedEventCount, kPromptly);
    const POINT back = waitForPointerAt(home);
    EXPECT_TRUE(samePoint(back, home)) << "pointer at (" << back.x << ", " << back.y << "), not back on 点击";
    dismissMessageBox(box->window);
    waitUntilEnabled();
    return {events.begin() + static_cast<std::ptrdiff_t>(before), events.end()};
}

}  // namespace e2e
