// Captures and click runs with a second monitor left of and above the
// primary one, so that the virtual screen starts at negative coordinates:
// offsets and clicks there are exact, and a target moved from one monitor to
// the other between runs is followed.

#include <gtest/gtest.h>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/desktop.h"

namespace {

using namespace e2e;

// The desktop as with-display.sh and wine-prefix.sh --xinerama make it from
// its row of desktops.txt: the primary monitor at (0, 0), the secondary one
// spanning (-1280, -1024) to (0, 0). The two touch only at that corner.
const MonitorLayout kMonitors = monitorLayout(E2E_DESKTOP_MONITORS);

const ClickRecorder::Placement kTarget = kDesktop.target;
// On the primary monitor, left of the centred Vostrel window.
constexpr POINT kOnThePrimary{20, 20};
const POINT kRestingPoint = kDesktop.restingPoint;

class GridClickOnTwoMonitors : public GridRuns {
protected:
    GridClickOnTwoMonitors() : GridRuns(kTarget, kRestingPoint) {}

    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), kMonitors.count) << "the desktop has not two monitors";
        const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        ASSERT_TRUE(EqualRect(&virtualScreen, &kMonitors.virtualScreen))
            << "the virtual screen is not the expected one";
        GridRuns::SetUp();
    }
};

TEST_F(GridClickOnTwoMonitors, CapturesAndClicksATargetOnTheSecondaryMonitor) {
    const POINT origin = target->clientOrigin();
    ASSERT_LT(origin.x, 0);
    ASSERT_LT(origin.y, 0);
    capture({{30, 40}, "100", "33", "3", "4"});
    EXPECT_EQ(app.text(编辑框1), "30");
    EXPECT_EQ(app.text(编辑框2), "40");
    const auto expected = expectedEvents({30, 40}, 100, 33, 3, 4);
    EXPECT_EQ(run(expected.size()), expected);
}

// The grid is relative to the target's client area wherever it is: moved to
// the primary monitor and back, it is clicked on the same points.
TEST_F(GridClickOnTwoMonitors, FollowsATargetMovedToTheOtherMonitorBetweenRuns) {
    capture({{50, 60}, "120", "40", "3", "2"});
    const auto expected = expectedEvents({50, 60}, 120, 40, 3, 2);
    EXPECT_EQ(run(expected.size()), expected);

    ASSERT_TRUE(moveWindowTo(target->window(), kOnThePrimary));
    ASSERT_GT(target->clientOrigin().x, 0);
    EXPECT_EQ(run(expected.size()), expected);

    ASSERT_TRUE(moveWindowTo(target->window(), {kTarget.x, kTarget.y}));
    ASSERT_LT(target->clientOrigin().x, 0);
    EXPECT_EQ(run(expected.size()), expected);
}

// A grid that runs from the secondary monitor to the right, into the corner
// above the primary one that no monitor covers: those points are skipped, not
// clicked at the nearest edge, and the box counts them.
TEST_F(GridClickOnTwoMonitors, PointsInTheCornerThatNoMonitorCoversAreSkipped) {
    ASSERT_TRUE(moveWindowTo(target->window(), {-520, -300}));
    const POINT origin = target->clientOrigin();
    // Columns at client x = 30, 230, 430 and 630: the last lies right of x = 0.
    ASSERT_LT(origin.x + 430, 0);
    ASSERT_GE(origin.x + 630, 0);
    ASSERT_LT(origin.y + 40 + 60, 0);
    capture({{30, 40}, "200", "60", "4", "2"}, "已经取到坐标\r\n\r\n有 2 个点在屏幕之外，点击时会跳过。");
    auto expected = expectedEvents({30, 40}, 200, 60, 4, 2);
    expected.resize(expected.size() - 4);  // the last column's two points
    EXPECT_EQ(runWarned(expected.size(), "有 2 个点在屏幕之外，没有点击：点击了 7 次，共 9 次。"), expected);
    EXPECT_EQ(target->events(), expected) << "nothing else reaches the target";
}

// No window under the pointer but the desktop's: the offset is the screen
// position itself, negative on the secondary monitor.
TEST_F(GridClickOnTwoMonitors, CaptureOnTheBareSecondaryMonitorShowsNegativeScreenCoordinates) {
    const POINT bare{-300, -200};
    const POINT origin = target->clientOrigin();
    // A grid that stays on the secondary monitor: the box says nothing of
    // points off the screen.
    capture({{bare.x - origin.x, bare.y - origin.y}, "30", "33", "7", "5"});
    EXPECT_EQ(app.text(编辑框1), "-300");
    EXPECT_EQ(app.text(编辑框2), "-200");
}

}  // namespace
