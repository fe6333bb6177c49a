// The pointer comes home after every run and stays there, also on a target
// that covers the whole screen, as a maximized program does: the commonest
// target there is, and under Wine the hardest, since such a window grabs the
// pointer once it is activated. Checked for a second after each run, over
// many runs in a row, since a miss comes and goes with the machine's load.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

    ClickRecorder target;
    Vostrel app;
};

TEST_F(PointerHome, ThirtyRunsInARowOnAWholeScreenTargetEachLeaveItHome) {
    const Grid grid{{150, 60}, "20", "17", "3", "4"};
    app.setGrid(grid.xSpacing, grid.ySpacing, grid.xCount, grid.yCount);
    ASSERT_TRUE(clickWindow(app.control(按钮1)));
    ASSERT_TRUE(movePointer(target.onScreen(grid.first)));
    const auto captured = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    ASSERT_TRUE(captured.has_value());
    dismissMessageBox(captured->window);

    const auto expected = expectedEvents(grid.first, 20, 17, 3, 4);
    const POINT home = centre(windowRect(app.control(按钮2)));
    int strays = 0;        // runs after which the pointer was seen elsewhere for a moment
    int clickedAgain = 0;  // clicks on 点击 that made no run, and the target's clicks among them
    for (int run = 1; run <= 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Vostrel back over the target, which the run's first click raised,
        // as the user brings it up from the taskbar; the click only once it
        // has stayed up for a while, since the target may still be handling
        // the run's clicks.
        const HWND button = app.control(按钮2);
        const auto bringUpAndClick = [&] {
            int upFor = 0;
            const bool up = waitUntil(
                [&] {
                    SetForegroundWindow(app.window());
                    if (GetForegroundWindow() == app.window() &&
                        WindowFromPoint(centre(windowRect(button))) != button) {
                        // Active already, and still under the target: below it goes.
                        SetWindowPos(target.window(), HWND_BOTTOM, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                    }
                    const bool shown =
                        IsWindowEnabled(app.window()) && WindowFromPoint(centre(windowRect(button))) == button;
                    upFor = shown ? upFor + 1 : 0;
                    return upFor >= 10;
                },
                kPromptly);
            return up && clickWindow(button);
        };
        const size_t before = target.events().size();
        ASSERT_TRUE(bringUpAndClick()) << "under 点击: " << className(WindowFromPoint(centre(windowRect(button))));
        auto box = app.waitForMessageBox(kPromptly);
        // With no window manager the X server may still stack the target over
        // Vostrel for a moment after Wine has put it below: the click, or half
        // of it, then reaches the target where 点击 is. Or it reaches Vostrel
        // while the capture's box is still ending, when the buttons do
        // nothing. Either way Vostrel made no run: the target got nothing but
        // that click, and Vostrel, idle, answers at once. A user clicks again;
        // so does this test, at most twice, and says so.
        const POINT origin = target.clientOrigin();
        const std::vector<std::string> clickThrough = clickEvents({{home.x - origin.x, home.y - origin.y}});
        for (int again = 0; !box && again < 2; ++again) {
            const std::vector<std::string> logged = target.events();
            const std::vector<std::string> since(logged.begin() + static_cast<std::ptrdiff_t>(before), logged.end());
            DWORD_PTR answer = 0;
            const bool idle = SendMessageTimeoutW(app.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0;
            const bool onlyTheClick = since.size() <= 2 * static_cast<size_t>(again + 1) &&
                                      std::all_of(since.begin(), since.end(), [&](const std::string& event) {
                                          return event == clickThrough[0] || event == clickThrough[1];
                                      });
            if (!idle || !onlyTheClick) {
                // A run under way, if slow: loosely bounded, to catch a hang.
                box = app.waitForMessageBox(10s);
                break;
            }
            std::printf("run %d: the click on 点击 started no run (%zu events of it reached the target under it); "
                        "clicked again\n",
                        run, since.size());
            ++clickedAgain;
            ASSERT_TRUE(bringUpAndClick());
            box = app.waitForMessageBox(kPromptly);
        }
        ASSERT_TRUE(box.has_value()) << "no box; the target logged " << target.events().size() - before
                                     << " events meanwhile";
        EXPECT_EQ(box->text, kRunDone);
        // Home within a second of the box, and still there a while after.
        const PointerWatch first = watchPointer(home, 1s);
        const PointerWatch then = watchPointer(home, 300ms);
        if (first.stray) ++strays;
        EXPECT_TRUE(samePoint(first.last, home) && !then.stray)
            << "the pointer was at (" << then.last.x << ", " << then.last.y << "), not back on 点击";
        dismissMessageBox(box->window);
    }
    std::printf("pointer seen off home after %d of 30 runs, and put back\n", strays);
    EXPECT_GE(target.events().size(), 30 * expected.size());
    EXPECT_LE(target.events().size(), 30 * expected.size() + 2 * static_cast<size_t>(clickedAgain));
}

}  // namespace
