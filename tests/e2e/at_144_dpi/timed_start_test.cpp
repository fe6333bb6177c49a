// The dialog 定时点击 on a desktop scaled to 150 % (144 DPI): every control
// half as large again, and every line's text inside its box, also the
// countdown with a warning on its second line.

#include <gtest/gtest.h>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;

const ClickRecorder::Placement kTarget = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;

class TimedStartAt144Dpi : public GridRuns {
protected:
    TimedStartAt144Dpi() : GridRuns(kTarget, kRestingPoint) {}
};

TEST_F(TimedStartAt144Dpi, LaysTheDialogOutAtOneAndAHalfTimesItsSize) {
    capture({{10, 20}, "150", "33", "2", "2"});
    const HWND dialog = openTimedStartDialog(app);
    ASSERT_NE(dialog, nullptr);
    expectDialogLayoutAt(dialog, kTimedStartDialog, 144);
    expectDialogTextsInsideTheirBoxes(dialog, kTimedStartDialog);
    EXPECT_EQ(windowText(dialogControl(dialog, 时间标签)), "开始时间：");

    startWaitingWithMinimizedTarget(dialog, target->window());
    expectDialogTextsInsideTheirBoxes(dialog, kTimedStartDialog);
    ShowWindow(target->window(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
}

}  // namespace
