/*
 * Describes the screen-trigger dialog the tests expect and runs the steps of its tests. Those
 * steps open the dialog, start the watch, and check that a colour change in the slot starts a run
 * while a hover, a caret or a passing window does not. captureAndOpen prepares each test: it
 * captures the grid, moves the pointer to the resting point and opens the dialog. startWatching
 * must succeed before either expectation runs. The lateness check works only if both the paint
 * stamp and the click stamp are performance-counter readings, because msBetween converts them with
 * the counter's frequency.
 */
#include "steps/screen_triggers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"

namespace e2e {

namespace {

const ExpectedDialogControl kScreenTriggerControls[] = {
    {"目标行", 目标行, "Static", 16, 16, 308, 20}, {"色块", 色块, "Static", 16, 44, 20, 20},
    {"颜色行", 颜色行, "Static", 44, 46, 280, 20}, {"状态行", 状态行, "Static", 16, 76, 308, 40},
    {"开始", 开始, "Button", 152, 128, 80, 30},    {"取消", 取消, "Button", 244, 128, 80, 30},
};

}  // namespace

// The state line counts the time watched ten times a second.
const ExpectedDialog kScreenTriggerDialog{kScreenTriggerControls, 340, 174, {目标行, 颜色行, 状态行}, 状态行};

HWND openScreenTriggerDialog(const Vostrel& app) { return openDialogWithKey(app, 'G', L"变色点击", 开始); }

bool startWatching(HWND dialog) {
    // A failed click returns false at once, without waiting. The tests must not paint before the
    // state line reports the watch, or the change could happen before anything is watching.
    if (!clickWindow(dialogControl(dialog, 开始))) return false;
    return waitUntil([&] { return windowText(dialogControl(dialog, 状态行)).starts_with("正在看住第一个点"); },
                     kPromptly);
}

namespace {

// Loose: a hang, not a figure (make bench measures it); on this machine the
// first click comes a millisecond or two after the paint.
constexpr long long kLateAtMostMs = 100;

// Turns the difference between two performance-counter readings into milliseconds. For example,
// 20,000 ticks at a frequency of 10,000,000 gives 20,000 × 1000 / 10,000,000 = 2 ms. The result is
// negative when `to` comes before `from`.
double msBetween(long long from, long long to) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

HWND ScreenTriggerRuns::captureAndOpen() {
    capture(kGrid);
    // Stops with nullptr when capture failed an assertion or the pointer could not be moved. The
    // pointer must be off the slot before the dialog opens, because the dialog asks for that.
    if (HasFatalFailure() || !movePointer(restingPoint_)) return nullptr;
    return openScreenTriggerDialog(app);
}

bool ScreenTriggerRuns::clickedWithin(milliseconds span) const {
    // Returns true as soon as the target logs any click, and false only after the whole span has
    // passed. A negative check therefore passes only by waiting out its full span.
    return waitUntil([&] { return !clicksOf(target->log()).empty(); }, span);
}

void ScreenTriggerRuns::expectRunOnTheChange() {
    // The paint's stamp is the starting point for measuring how late the first click is, so
    // without it nothing can be measured.
    const std::optional<long long> painted = target->paintSlot(kSlotGreen);
    ASSERT_TRUE(painted.has_value());
    const auto box = app.waitForMessageBox(kPromptly);
    ASSERT_TRUE(box.has_value()) << "no run on the change";
    const auto expected = expectedEvents(kGrid.first, 100, 33, 2, 3);
    // Polls the log until it holds at least as many clicks as the grid's expected events, so the
    // comparison is not made against a run that has only partly arrived.
    const auto clicks = waitForValue([&] { return clicksOf(target->log()); },
                                     [&](const auto& events) { return events.size() >= expected.size(); }, kPromptly);
    EXPECT_EQ(textsOf(clicks), expected);
    ASSERT_FALSE(clicks.empty());
    ASSERT_TRUE(clicks.front().stamp.has_value());
    // The value must lie between 0 and kLateAtMostMs. A negative value would mean the click was
    // stamped before the paint.
    const double late = msBetween(*painted, *clicks.front().stamp);
    EXPECT_GE(late, 0.0);
    EXPECT_LE(late, kLateAtMostMs) << "the first click came " << late << " ms after the paint";
    std::printf("first click handled by the target %.3f ms after the paint\n", late);

    EXPECT_EQ(box->caption, "信息：");
    const std::string head = "抢班完成\r\n\r\n变色 ";
    ASSERT_TRUE(box->text.starts_with(head)) << box->text;
    // After the head, the text should be two 12-byte times joined by the separator. Only the
    // lengths and the separator are checked, never the times themselves. Because the separator's
    // size is taken from std::string, it is counted in encoded bytes, not characters.
    const std::string times = box->text.substr(head.size());
    EXPECT_EQ(times.size(), 12 + std::string("，第一次点击 ").size() + 12) << times;
    EXPECT_EQ(times.substr(12, std::string("，第一次点击 ").size()), "，第一次点击 ") << times;
    dismissMessageBox(box->window);
    // The main window must be enabled again before the next step begins.
    waitUntilEnabled();
}

void ScreenTriggerRuns::expectNoRunOnAHoverACaretOrAPassingWindow(HWND dialog) {
    const POINT slot = target->onScreen(kGrid.first);

    ASSERT_TRUE(movePointer(slot));
    // With the pointer over the slot, the state line must show that watching waits until the
    // pointer leaves.
    EXPECT_TRUE(
        waitUntil([&] { return windowText(dialogControl(dialog, 状态行)).ends_with("移开后才开始看"); }, kPromptly));
    EXPECT_FALSE(clickedWithin(milliseconds(1000))) << "a run on the hover";
    ASSERT_TRUE(movePointer(restingPoint_));
    EXPECT_FALSE(clickedWithin(milliseconds(1000))) << "a run as the hover went";

    // The caret blinks through the slot for two full seconds with no run allowed.
    target->blinkCaret(true);
    EXPECT_FALSE(clickedWithin(milliseconds(2000))) << "a run on the caret";
    target->blinkCaret(false);

    {
        // Another program's window, dragged across the point and away, in steps a hand makes.
        ClickRecorder passing({slot.x - 300, slot.y - 20, 200, 60});
        // The window moves in 10 px steps from 300 px left of the point to 100 px right of it.
        // That is 41 positions at 15 ms each, roughly 0.6 s.
        for (int x = slot.x - 300; x <= slot.x + 100; x += 10) {
            SetWindowPos(passing.window(), HWND_TOP, x, slot.y - 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            Sleep(15);  // the pace of the drag, not a wait for anything
        }
        EXPECT_FALSE(clickedWithin(milliseconds(500))) << "a run on the passing window";
    }
    // The recorder's window is destroyed when the scope above ends, so this wait covers the pixels
    // it uncovers as it goes.
    EXPECT_FALSE(clickedWithin(milliseconds(1000))) << "a run once the window had gone";
    // The dialog still existing shows the watch is still running.
    EXPECT_TRUE(IsWindow(dialog)) << "the watch ended";
}

}  // namespace e2e
