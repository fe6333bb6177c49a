// 到点刷新 on a desktop scaled to 150 % (144 DPI): the dialog's refresh
// controls half as large again with their texts inside their boxes once
// chosen, and a page open at the moment refreshed once by F5, then clicked
// exactly once its first slot has held.

#include <gtest/gtest.h>

#include <chrono>

#include "steps/refresh_starts.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/input.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

class RefreshStartAt144Dpi : public RefreshStarts {
protected:
    RefreshStartAt144Dpi()
        : RefreshStarts({kDesktop.target.x, kDesktop.target.y, kDesktop.target.width, kDesktop.target.height},
                        kDesktop.restingPoint) {}
};

TEST_F(RefreshStartAt144Dpi, TheRefreshControlsAreScaledAndTheirTextsFit) {
    openPage(openingNow(0ms, 200ms, 0ms));
    capture();
    const HWND dialog = openTimedStartDialog(app);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(chooseRefresh(dialog, {}, std::nullopt, kDesktop.restingPoint), "");
    expectDialogLayoutAt(dialog, kTimedStartDialog, 144);
    const ExpectedDialog refreshLabels{
        kTimedStartDialog.controls, 764, 268, {每隔标签, 再刷新标签, 最多等标签, 秒标签, 稳定标签, 毫秒标签}, 0};
    expectDialogTextsInsideTheirBoxes(dialog, refreshLabels);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
}

TEST_F(RefreshStartAt144Dpi, OpenAtTheMomentOneRefreshThenTheRun) {
    expectOneRefreshThenTheRun("a blank of 200 ms at 150 %", 0ms, 200ms, 0ms);
}

}  // namespace
