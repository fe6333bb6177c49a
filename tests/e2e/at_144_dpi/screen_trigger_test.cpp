// The dialog 变色点击 on a desktop scaled to 150 % (144 DPI): every control
// half as large again, and every line's text inside its box, also while it
// watches with a warning on the state line's second line; and the watch on a
// square of the monitor's scale, which a hover, a caret and a passing window
// neither fire nor leave unable to see the change that follows.

#include <gtest/gtest.h>

#include "steps/grid_runs.h"
#include "steps/screen_triggers.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;

const ClickRecorder::Placement kTarget = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;

class ScreenTriggerAt144Dpi : public GridRuns {
protected:
    ScreenTriggerAt144Dpi() : GridRuns(kTarget, kRestingPoint) {}
};

class ScreenTriggerRunsAt144Dpi : public ScreenTriggerRuns {
protected:
    ScreenTriggerRunsAt144Dpi() : ScreenTriggerRuns(kTarget, kRestingPoint) {}
};

TEST_F(ScreenTriggerRunsAt144Dpi, NoRunOnAHoverACaretOrAPassingWindowThenOneOnTheChange) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    expectNoRunOnAHoverACaretOrAPassingWindow(dialog);
    expectRunOnTheChange();
}

TEST_F(ScreenTriggerAt144Dpi, LaysTheDialogOutAtOneAndAHalfTimesItsSize) {
    capture({{10, 20}, "150", "33", "2", "2"});
    ASSERT_TRUE(movePointer(kRestingPoint));
    const HWND dialog = openScreenTriggerDialog(app);
    ASSERT_NE(dialog, nullptr);
    expectDialogLayoutAt(dialog, kScreenTriggerDialog, 144);
    EXPECT_EQ(windowText(dialogControl(dialog, 目标行)), "第一个点 (10, 20) 一变色就开始点击");
    expectDialogTextsInsideTheirBoxes(dialog, kScreenTriggerDialog);

    ASSERT_TRUE(startWatching(dialog));
    ShowWindow(target->window(), SW_SHOWMINNOACTIVE);
    const std::string line =
        waitForValue([&] { return windowText(dialogControl(dialog, 状态行)); },
                     [](const std::string& text) { return text.ends_with("\r\n目标窗口已最小化，请还原"); }, kPromptly);
    EXPECT_TRUE(line.ends_with("\r\n目标窗口已最小化，请还原")) << line;
    expectDialogTextsInsideTheirBoxes(dialog, kScreenTriggerDialog);
    ShowWindow(target->window(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(target->events().empty());
}

}  // namespace
