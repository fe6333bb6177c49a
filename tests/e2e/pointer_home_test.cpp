// The pointer comes home after every run and stays there, also on a target
// that covers the whole screen, as a maximized program does: the commonest
// target there is, and under Wine the hardest, since such a window grabs the
// pointer once it is activated. Checked for a second after each run, over
// many runs in a row, since a miss comes and goes with the machine's load.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Its client area alone is the whole 1280 x 1024 screen; activated by a
// click, as most programs are.
constexpr ClickRecorder::Placement kWholeScreen{0, 0, 1280, 1024};

// The target first and Vostrel over it, as a user brings Vostrel up over a
// maximized program.
class PointerHome : public testing::Test {
protected:
    PointerHome() : target(kWholeScreen, {.keys = true}) {}

    // Vostrel back over the target, which the run's first click raised, as
    // the user brings it up from the taskbar, and the pointer on 点击; true
    // once 点击 has shown there for a while, since the target may still be
    // handling the run's clicks. The pointer first, as a hand gets to a
    // button before it presses: under Wine its arrival over the target can
    // raise the target again, and a press that comes with it is then lost.
    bool bringUp(HWND button) const {
        if (!movePointer(centre(windowRect(button)))) return false;
        int upFor = 0;
        return waitUntil(
            [&] {
                SetForegroundWindow(app.window());
                const bool shown = WindowFromPoint(centre(windowRect(button))) == button;
                if (GetForegroundWindow() == app.window() && !shown) {
                    // Active already, and still under the target: below it goes.
                    SetWindowPos(target.window(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                }
                upFor = shown && IsWindowEnabled(app.window()) ? upFor + 1 : 0;
                return upFor >= 10;
            },
            kPromptly);
    }

    // The target's events from the `first`-th, once there are at least
    // `count` of them or the wait has run out.
    std::vector<std::string> eventsSince(size_t first, size_t count = 0) const {
        const std::vector<std::string> events = target.waitForEvents(first + count, kPromptly);
        return {events.begin() + static_cast<std::ptrdiff_t>(std::min(first, events.size())), events.end()};
    }

    ClickRecorder target;
    Vostrel app;
};

std::string joined(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& event : events) text += (text.empty() ? "" : ", ") + event;
    return text;
}

std::string captureName(HWND capture) { return capture == nullptr ? "no window" : className(capture); }

TEST_F(PointerHome, ThirtyRunsInARowOnAWholeScreenTargetEachLeaveItHome) {
    const Grid grid{{150, 60}, "20", "17", "3", "4"};
    app.setGrid(grid.xSpacing, grid.ySpacing, grid.xCount, grid.yCount);
    ASSERT_TRUE(clickWindow(app.control(按钮1)));
    ASSERT_TRUE(movePointer(target.onScreen(grid.first)));
    const auto captured = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    ASSERT_TRUE(captured.has_value());
    dismissMessageBox(captured->window);

    const auto expected = expectedEvents(grid.first, 20, 17, 3, 4);
    const HWND button = app.control(按钮2);
    const POINT home = centre(windowRect(button));
    // A click on 点击 that lands on the target instead, as the target logs it.
    const POINT origin = target.clientOrigin();
    const std::vector<std::string> clickThrough = clickEvents({{home.x - origin.x, home.y - origin.y}});
    int strays = 0;        // runs after which the pointer was seen elsewhere for a moment
    int clickedAgain = 0;  // clicks on 点击 made again, each after the target alone took the last
    for (int run = 1; run <= 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        size_t before = 0;  // the target's events before the click that made the run
        std::optional<MessageBoxView> box;
        for (int attempt = 1; !box; ++attempt) {
            ASSERT_TRUE(bringUp(button)) << "under 点击: " << className(WindowFromPoint(home));
            before = target.events().size();
            const ButtonClick clicked = clickButton(button);
            ASSERT_NE(clicked.outcome, ButtonClick::Outcome::notShown)
                << "点击 was covered again right after it showed: " << className(WindowFromPoint(home));
            if (clicked.outcome == ButtonClick::Outcome::clicked) {
                // 点击 held the capture: Vostrel got the click, and a click
                // that starts no run is the very fault a race must not have.
                box = app.waitForMessageBox(kPromptly);
                ASSERT_TRUE(box.has_value()) << "点击 took the press and the release, and no run began; the target "
                                             << "logged [" << joined(eventsSince(before)) << "]";
                break;
            }
            // With no window manager the X server may still stack the target
            // over Vostrel for a moment after Wine has put it below, and the
            // press lands on the target where 点击 is. Clicked again only on
            // that evidence: the target logged that click and nothing else,
            // and Vostrel shows nothing of it.
            const std::vector<std::string> since = eventsSince(before, clickThrough.size());
            ASSERT_EQ(since, clickThrough) << "the press on 点击 did not reach it (the capture was on "
                                           << captureName(clicked.capture) << "), and the target did not log that "
                                           << "click alone";
            ASSERT_TRUE(messageBoxes(app.process().id()).empty()) << "a box, after a click that 点击 did not take";
            ASSERT_LT(attempt, 3) << "the target stayed over 点击 for " << attempt << " clicks";
            std::printf("run %d: the press on 点击 reached the target under it (capture on %s), which logged that "
                        "click alone; clicked again\n",
                        run, captureName(clicked.capture).c_str());
            ++clickedAgain;
        }
        EXPECT_EQ(box->text, kRunDone);
        // Home within a second of the box, and still there a while after.
        const PointerWatch first = watchPointer(home, 1s);
        const PointerWatch then = watchPointer(home, 300ms);
        if (first.stray) ++strays;
        EXPECT_TRUE(samePoint(first.last, home) && !then.stray)
            << "the pointer was at (" << then.last.x << ", " << then.last.y << "), not back on 点击";
        // The run clicked the grid, each point once, and nothing else: read
        // once the pointer has been watched, so that anything extra is in.
        EXPECT_EQ(eventsSince(before, expected.size()), expected);
        dismissMessageBox(box->window);
    }
    std::printf("pointer seen off home after %d of 30 runs, and put back\n", strays);
    std::printf("点击 clicked again in %d of 30 runs, only ever when the target alone had logged the click\n",
                clickedAgain);
}

}  // namespace
