// The run's marks on the monitor left of and above the primary: at negative
// screen coordinates, and none for the points that no monitor shows, which
// the capture's box counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "steps/run_marks.h"
#include "steps/test_desktop.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

const int kReach = kDesktop.ringReach;
const ClickRecorder::Placement kTarget = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;

class RunMarksOnTwoMonitors : public RunMarkSteps {
protected:
    RunMarksOnTwoMonitors() : RunMarkSteps(kTarget, kRestingPoint) {}
    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "the desktop has not two monitors";
        RunMarkSteps::SetUp();
    }
};

TEST_F(RunMarksOnTwoMonitors, AGridOnTheLeftMonitorIsMarkedThereAndClickedExactly) {
    const Grid grid{{10, 20}, "60", "40", "7", "5"};
    const auto box = openCaptureBox(grid);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "已经取到坐标");
    const ExpectedMarks marks = marksOf(*target, grid, kReach);
    ASSERT_LT(marks.origin.x, 0);

    const milliseconds appeared = waitForMarks(marks, target->clientArea(), std::nullopt, 100ms);
    expectMarksTakeNothing(marks, *box);
    const milliseconds gone = dismissAndWaitUntilGone(*box, marks, target->clientArea());
    std::printf("7 x 5 marks on the left monitor: complete %lld ms after the box was seen, gone %lld ms after its "
                "dismissal\n",
                static_cast<long long>(appeared.count()), static_cast<long long>(gone.count()));
    EXPECT_LE(gone, 100ms);

    const auto expected = expectedEvents(grid.first, 60, 40, 7, 5);
    EXPECT_EQ(run(expected.size()), expected);
}

// Columns that reach past x = 0 above the primary monitor lie in the corner
// that neither monitor shows.
TEST_F(RunMarksOnTwoMonitors, PointsInTheCornerNoMonitorShowsGetNoMarkAndAreCounted) {
    const Grid grid{{10, 20}, "200", "40", "8", "5"};
    const auto box = openCaptureBox(grid);
    ASSERT_TRUE(box.has_value());
    ExpectedMarks marks = marksOf(*target, grid, kReach);
    const auto offScreen = std::count_if(marks.grid.begin(), marks.grid.end(), [](POINT p) { return p.x >= 0; });
    ASSERT_GT(offScreen, 0);
    ASSERT_LT(offScreen, static_cast<long>(marks.grid.size()));
    EXPECT_EQ(box->text, "已经取到坐标\r\n\r\n有 " + std::to_string(offScreen) + " 个点在屏幕之外，点击时会跳过。");
    // Those on the target are checked; the others lie on the bare desktop.
    const RECT onTarget = target->clientArea();
    marks.grid.erase(
        std::remove_if(marks.grid.begin(), marks.grid.end(), [&](POINT p) { return PtInRect(&onTarget, p) == FALSE; }),
        marks.grid.end());

    waitForMarks(marks, target->clientArea(), std::nullopt, 100ms);
    // Nothing drawn in the corner either: the screen shows no mark colour there.
    EXPECT_FALSE(anyMarkColour({0, -300, 400, 0}));
    dismissAndWaitUntilGone(*box, marks, target->clientArea());
}

}  // namespace
