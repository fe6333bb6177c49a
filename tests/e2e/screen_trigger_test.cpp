// The screen trigger as a user meets it: Ctrl+G before a capture says what
// to do first; the dialog and its lines; a run that starts the moment the
// slot turns green, exact and within milliseconds of the paint; no run on a
// hover, a blinking caret or a window passing over the slot; and Esc while
// it watches, which clicks nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/screen_triggers.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/vostrel.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

class ScreenTrigger : public ScreenTriggerRuns {
protected:
    ScreenTrigger() : ScreenTriggerRuns(kDesktop.target, kDesktop.restingPoint) {}
};

TEST(ScreenTriggerBeforeCapture, CtrlGSaysToCaptureFirst) {
    Vostrel app;
    expectCaptureAskedForFirst(app, 'G', L"变色点击", "请先按“取坐标”取得目标窗口，再变色点击。");
}

TEST_F(ScreenTrigger, TheDialogSaysWhatItWatchesAndTheColourThere) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "modal to the main window";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app.window());
    expectDialogLayoutAt(dialog, kScreenTriggerDialog, 96);
    EXPECT_EQ(windowText(dialogControl(dialog, 目标行)), "第一个点 (30, 40) 一变色就开始点击");
    EXPECT_EQ(waitForEqual([&] { return windowText(dialogControl(dialog, 颜色行)); }, std::string("现在的颜色 #C8C8C8"),
                           kPromptly),
              "现在的颜色 #C8C8C8");
    EXPECT_EQ(windowText(dialogControl(dialog, 状态行)), kBeforeWatching);
    EXPECT_TRUE(GetWindowLongPtrW(dialogControl(dialog, 开始), GWL_STYLE) & BS_DEFPUSHBUTTON);
    expectDialogTextsInsideTheirBoxes(dialog, kScreenTriggerDialog);

    // The colour follows the slot, ten times a second.
    target->paintSlot(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(waitForEqual([&] { return windowText(dialogControl(dialog, 颜色行)); }, std::string("现在的颜色 #123456"),
                           kPromptly),
              "现在的颜色 #123456");
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
}

TEST_F(ScreenTrigger, ClicksTheGridExactlyWhenTheSlotTurnsGreen) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    EXPECT_FALSE(IsWindowEnabled(dialogControl(dialog, 开始)));
    EXPECT_FALSE(clickedWithin(1500ms)) << "a click before the slot changed";
    expectRunOnTheChange();
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
}

// What changes pixels without opening the slot must not start a run, nor
// leave the watch unable to see the change that follows.
TEST_F(ScreenTrigger, NoRunOnAHoverACaretOrAPassingWindowThenOneOnTheChange) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    expectNoRunOnAHoverACaretOrAPassingWindow(dialog);
    expectRunOnTheChange();
}

// A menu of the dialog held open when the slot changes runs a modal loop of
// its own, which holds the mouse: the menu goes, and the run starts once its
// loop has returned, every click on its point.
TEST_F(ScreenTrigger, AChangeWhileTheDialogsMenuIsOpenRunsOnceTheMenuHasGone) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    pressKey(VK_SPACE, {VK_MENU});
    ASSERT_NE(waitForWindow(app.process().id(), L"#32768", nullptr, kPromptly), nullptr) << "no menu opened";
    expectRunOnTheChange();
    EXPECT_EQ(findWindow(app.process().id(), L"#32768", nullptr), nullptr) << "the menu is still open";
}

// The same for the dialog dragged by its title bar, the button still held
// when the slot changes: the drag ends, and the run starts once its loop has
// returned.
TEST_F(ScreenTrigger, AChangeWhileTheDialogIsDraggedRunsOnceTheDragHasEnded) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    const DialogDrag drag(dialog);
    ASSERT_TRUE(drag.began()) << "no drag of the dialog began";
    expectRunOnTheChange();
}

TEST_F(ScreenTrigger, EscWhileWatchingEndsItWithNoClick) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
    target->paintSlot(kSlotGreen);
    EXPECT_FALSE(clickedWithin(2000ms)) << "a click after the watch was cancelled";
    EXPECT_TRUE(messageBoxes(app.process().id()).empty());
    EXPECT_TRUE(app.process().running()) << "the Esc closed the main window";
}

}  // namespace
