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

const ClickRecorder::Placement kTarget = kDesktop.target;
// The slot, 41 px across, around the first grid point (30, 40).
constexpr RECT kSlot{10, 20, 51, 61};
const POINT kRestingPoint = kDesktop.restingPoint;
const Grid kGrid{{30, 40}, "100", "33", "2", "3"};
// Loose: a hang, not a figure (make bench measures it); on this machine the
// first click comes a millisecond or two after the paint.
constexpr long long kLateAtMostMs = 100;

double msBetween(long long from, long long to) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

class ScreenTrigger : public GridRuns {
protected:
    ScreenTrigger() : GridRuns(kTarget, kRestingPoint, {.timestamps = true, .slot = kSlot}) {}

    // Captured, the pointer moved off the slot as the dialog asks, the dialog open.
    HWND captureAndOpen() {
        capture(kGrid);
        if (!movePointer(kRestingPoint)) return nullptr;
        return openScreenTriggerDialog(app);
    }

    // Whether a click reached the target within `span`.
    bool clickedWithin(milliseconds span) const {
        return waitUntil([&] { return !clicksOf(target->log()).empty(); }, span);
    }

    // The slot turns green; the run it starts must be exact, its first click
    // soon after the paint, its box saying when the change was seen.
    void expectRunOnTheChange() {
        const std::optional<long long> painted = target->paintSlot(kSlotGreen);
        ASSERT_TRUE(painted.has_value());
        const auto box = app.waitForMessageBox(kPromptly);
        ASSERT_TRUE(box.has_value());
        const auto expected = expectedEvents(kGrid.first, 100, 33, 2, 3);
        const auto clicks =
            waitForValue([&] { return clicksOf(target->log()); },
                         [&](const auto& events) { return events.size() >= expected.size(); }, kPromptly);
        EXPECT_EQ(textsOf(clicks), expected);
        ASSERT_FALSE(clicks.empty());
        ASSERT_TRUE(clicks.front().stamp.has_value());
        const double late = msBetween(*painted, *clicks.front().stamp);
        EXPECT_GE(late, 0.0);
        EXPECT_LE(late, kLateAtMostMs) << "the first click came " << late << " ms after the paint";
        std::printf("first click handled by the target %.3f ms after the paint\n", late);

        EXPECT_EQ(box->caption, "信息：");
        const std::string head = "抢班完成\r\n\r\n变色 ";
        ASSERT_TRUE(box->text.starts_with(head)) << box->text;
        const std::string times = box->text.substr(head.size());
        EXPECT_EQ(times.size(), 12 + std::string("，第一次点击 ").size() + 12) << times;
        EXPECT_EQ(times.substr(12, std::string("，第一次点击 ").size()), "，第一次点击 ") << times;
        dismissMessageBox(box->window);
        waitUntilEnabled();
    }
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

// What changes pixels without opening the slot: the pointer over it, which
// lights it up; a caret blinking through it; a window passing over it.
TEST_F(ScreenTrigger, NoRunOnAHoverACaretOrAPassingWindowThenOneOnTheChange) {
    const HWND dialog = captureAndOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(startWatching(dialog));
    const POINT slot = target->onScreen(kGrid.first);

    ASSERT_TRUE(movePointer(slot));
    EXPECT_TRUE(
        waitUntil([&] { return windowText(dialogControl(dialog, 状态行)).ends_with("移开后才开始看"); }, kPromptly));
    EXPECT_FALSE(clickedWithin(1000ms)) << "a run on the hover";
    ASSERT_TRUE(movePointer(kRestingPoint));
    EXPECT_FALSE(clickedWithin(1000ms)) << "a run as the hover went";

    target->blinkCaret(true);
    EXPECT_FALSE(clickedWithin(2000ms)) << "a run on the caret";
    target->blinkCaret(false);

    {
        // Another program's window, dragged across the point and away, in steps a hand makes.
        ClickRecorder passing({slot.x - 300, slot.y - 20, 200, 60});
        for (int x = slot.x - 300; x <= slot.x + 100; x += 10) {
            SetWindowPos(passing.window(), HWND_TOP, x, slot.y - 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            Sleep(15);  // the pace of the drag, not a wait for anything
        }
        EXPECT_FALSE(clickedWithin(500ms)) << "a run on the passing window";
    }
    EXPECT_FALSE(clickedWithin(1000ms)) << "a run once the window had gone";
    EXPECT_TRUE(IsWindow(dialog)) << "the watch ended";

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
