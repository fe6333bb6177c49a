// Timed starts on a desktop whose second monitor lies left of and above the
// primary one: the target and Vostrel on the secondary monitor, at negative
// coordinates, and the pointer back there after every run.

#include <gtest/gtest.h>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;

const MonitorLayout kMonitors = monitorLayout(E2E_DESKTOP_MONITORS);

const ClickRecorder::Placement kTarget = kDesktop.target;
constexpr POINT kVostrelAt{-900, -520};
const POINT kRestingPoint = kDesktop.restingPoint;

class TimedStartOnTwoMonitors : public GridRuns {
protected:
    TimedStartOnTwoMonitors() : GridRuns(kTarget, kRestingPoint, {.timestamps = true}) {}

    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), kMonitors.count) << "the desktop has not two monitors";
        GridRuns::SetUp();
        ASSERT_TRUE(moveWindowTo(app.window(), kVostrelAt));
    }
};

TEST_F(TimedStartOnTwoMonitors, TwentyInARowEachLeaveThePointerHomeOnTheSecondaryMonitor) {
    capture({{30, 40}, "100", "33", "2", "3"});
    timedStartsInARowLeaveThePointerHome(app, *target, expectedEvents({30, 40}, 100, 33, 2, 3), 20);
    const POINT home = cursorPosition();
    EXPECT_LT(home.x, 0);
    EXPECT_LT(home.y, 0);
}

}  // namespace
