// While the capture's box is open, every point of the coming run is marked on
// the target: a ring around each, its clicked pixel left showing the target.
// The marks take no click and no activation, stay above the box, and are
// gone before the window can be used again; a run then clicks exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "steps/run_marks.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/input.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// A ring reaches 3 px from its point at 96 DPI (7 px across).
const int kReach = kDesktop.ringReach;

const ClickRecorder::Placement kWideTarget = kDesktop.target;
// The 100 x 100 grid's: 8 px apart, it needs most of the screen; Vostrel's
// window goes to the right of it.
constexpr ClickRecorder::Placement kLargeTarget{0, 0, 830, 830};
const POINT kRestingPoint = kDesktop.restingPoint;

std::optional<RECT> overlap(const RECT& a, const RECT& b) {
    RECT both{};
    if (!IntersectRect(&both, &a, &b)) return std::nullopt;
    return both;
}

class DefaultGridMarks : public RunMarkSteps {
protected:
    DefaultGridMarks() : RunMarkSteps(kWideTarget, kRestingPoint) {}
};

TEST_F(DefaultGridMarks, ShowWithTheBoxTakeNothingAndGoBeforeTheWindowIsEnabled) {
    expectDefaultGridMarkedWithTheBox(kDesktop.ringReach, "at 96 DPI");
}

// 10,001 marks: far more than one window's shape may hold under Wine.
class LargeGridMarks : public RunMarkSteps {
protected:
    LargeGridMarks() : RunMarkSteps(kLargeTarget, kRestingPoint) {}
    void SetUp() override {
        RunMarkSteps::SetUp();
        const RECT window = windowRect(app.window());
        SetWindowPos(app.window(), nullptr, 1280 - (window.right - window.left) - 10, 60, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(waitUntil([&] { return windowRect(app.window()).top == 60; }, kPromptly));
    }
};

TEST_F(LargeGridMarks, AHundredByAHundredAreAllShownInTimeAndGoWithTheBox) {
    const Grid grid{{10, 10}, "8", "8", "100", "100"};
    const auto box = openCaptureBox(grid);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "已经取到坐标");
    const ExpectedMarks marks = marksOf(*target, grid, kReach);
    const RECT white = target->clientArea();
    // The box opens in the middle of the screen, on the grid: the rings stay
    // above it, while its own pixels show between them.
    const std::optional<RECT> covered = overlap(white, windowRect(box->window));
    ASSERT_TRUE(covered.has_value());

    const milliseconds appeared = waitForMarks(marks, white, covered, 500ms);
    expectMarksTakeNothing(marks, *box);
    const milliseconds gone = dismissAndWaitUntilGone(*box, marks, white);
    std::printf("100 x 100 marks: complete %lld ms after the box was seen, gone %lld ms after its dismissal\n",
                static_cast<long long>(appeared.count()), static_cast<long long>(gone.count()));
    EXPECT_LE(gone, 100ms);

    // The box that ends the run opens over the middle of this grid, while the
    // recorder is still taking the last thousands of clicks from its queue
    // (it takes them more slowly than they come). Wine picks the window for a
    // click only when it is taken from the queue: a click under the box then
    // goes to the box, and as the box belongs to another program, nowhere.
    // Above every window, the recorder gets each of its clicks whenever it
    // gets round to it. The marks, which would be above it, are gone by now.
    ASSERT_TRUE(SetWindowPos(target->window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    const auto expected = expectedEvents(grid.first, 8, 8, 100, 100);
    const auto events = longRun(expected.size(), 60s);
    const auto differ = std::mismatch(events.begin(), events.end(), expected.begin(), expected.end());
    EXPECT_TRUE(differ.first == events.end() && differ.second == expected.end())
        << events.size() << " events logged of " << expected.size() << "; event " << (differ.first - events.begin())
        << " is \"" << (differ.first == events.end() ? "missing" : *differ.first) << "\", not \""
        << (differ.second == expected.end() ? "none" : *differ.second) << "\"";
}

}  // namespace
