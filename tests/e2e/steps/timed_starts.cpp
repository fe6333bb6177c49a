/*
 * Describes the timed-start dialog the tests expect and runs the steps of its tests. setTimeAhead
 * builds the time to type. startTimedRun types it and waits for the explaining line to show the
 * countdown. timedStartsInARowLeaveThePointerHome repeats that, checks each run's clicks and the
 * pointer's return, and dismisses the box so the next run can start.
 * startWaitingWithMinimizedTarget checks the warning shown when the target is minimized during a
 * wait.
 */
#include "steps/timed_starts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "steps/grid_runs.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/screen.h"

namespace e2e {

namespace {

const ExpectedDialogControl kTimedStartControls[] = {
    {"时间标签", 时间标签, "Static", 16, 20, 72, 20},
    {"时间框", 时间框, "Edit", 92, 16, 140, 28},
    {"提前标签", 提前标签, "Static", 252, 20, 104, 20},
    {"提前框", 提前框, "Edit", 360, 16, 84, 28},
    {"现在行", 现在行, "Static", 16, 56, 428, 20},
    {"说明行", 说明行, "Static", 16, 80, 428, 40},
    {"服务器标签", 服务器标签, "Static", 16, 136, 84, 20},
    {"服务器框", 服务器框, "Edit", 104, 132, 256, 28},
    {"对时", 对时, "Button", 368, 130, 76, 30},
    {"时钟行", 时钟行, "Static", 16, 170, 428, 40},
    {"刷新勾", 刷新勾, "Button", 468, 16, 280, 22},
    {"按F5", 按F5, "Button", 488, 48, 84, 22},
    {"点按钮", 点按钮, "Button", 580, 48, 104, 22},
    {"取刷新按钮", 取刷新按钮, "Button", 488, 78, 100, 30},
    {"按钮行", 按钮行, "Static", 488, 114, 260, 40},
    {"每隔标签", 每隔标签, "Static", 488, 166, 32, 20},
    {"间隔框", 间隔框, "Edit", 524, 162, 44, 28},
    {"再刷新标签", 再刷新标签, "Static", 574, 166, 80, 20},
    {"最多等标签", 最多等标签, "Static", 488, 200, 48, 20},
    {"期限框", 期限框, "Edit", 540, 196, 56, 28},
    {"秒标签", 秒标签, "Static", 602, 200, 20, 20},
    {"稳定标签", 稳定标签, "Static", 488, 234, 32, 20},
    {"稳定框", 稳定框, "Edit", 524, 230, 56, 28},
    {"毫秒标签", 毫秒标签, "Static", 586, 234, 32, 20},
    {"开始", 开始, "Button", 272, 222, 80, 30},
    {"取消", 取消, "Button", 364, 222, 80, 30},
};

}  // namespace

// The clock's line is redrawn ten times a second.
// The refresh start's labels are greyed until it is chosen: their text is
// not dark, and is looked at once they are enabled (refresh_start_test.cpp).
const ExpectedDialog kTimedStartDialog{
    kTimedStartControls, 764, 268, {时间标签, 提前标签, 现在行, 说明行, 服务器标签, 时钟行}, 现在行};

SetTime setTimeAhead(milliseconds ahead) {
    // Adds `ahead` to now and truncates to a whole millisecond, so the typed text and `due` name
    // the same millisecond. For example, at 10 units a millisecond, 12,345 units become 12,340.
    const int64_t due = (preciseSystemTime() + ahead.count() * kUnitsPerMs) / kUnitsPerMs * kUnitsPerMs;
    return {localClockText(due), due};
}

HWND openTimedStartDialog(const Vostrel& app) { return openDialogWithKey(app, 'T', L"定时点击", 时间框); }

HWND startTimedRun(const Vostrel& app, const SetTime& at) {
    const HWND dialog = openTimedStartDialog(app);
    if (dialog == nullptr) return nullptr;
    setWindowText(dialogControl(dialog, 时间框), at.text);
    pressKey(VK_RETURN);
    // Returns nullptr when the explaining line does not start the countdown in time.
    if (!waitUntil([&] { return windowText(dialogControl(dialog, 说明行)).starts_with("将于 "); }, kPromptly)) {
        return nullptr;
    }
    return dialog;
}

void timedStartsInARowLeaveThePointerHome(const Vostrel& app, const ClickRecorder& target,
                                          const std::vector<std::string>& expected, int count) {
    // Strays are only counted and printed; they fail nothing.
    int strays = 0;  // runs after which the pointer was seen elsewhere for a moment
    for (int run = 1; run <= count; ++run) {
        SCOPED_TRACE("timed start " + std::to_string(run));
        // Events are counted before the run, so only this run's clicks are compared with
        // `expected`.
        const size_t before = target.events().size();
        const HWND dialog = startTimedRun(app, setTimeAhead(std::chrono::seconds(1)));
        ASSERT_NE(dialog, nullptr);
        // The pointer's position once the wait has begun is where it must return after the run.
        const POINT home = cursorPosition();
        // The run is due a second after it starts, so the wait allows that second plus kPromptly.
        const auto box = app.waitForMessageBox(std::chrono::seconds(1) + kPromptly);
        ASSERT_TRUE(box.has_value());
        EXPECT_TRUE(box->text.starts_with("抢班完成")) << box->text;
        // The pointer must be home by the end of the first second's watch and must not leave
        // during the next 300 ms.
        const PointerWatch first = watchPointer(home, std::chrono::seconds(1));
        const PointerWatch then = watchPointer(home, std::chrono::milliseconds(300));
        if (first.stray) ++strays;
        EXPECT_TRUE(samePoint(first.last, home) && !then.stray)
            << "the pointer was at (" << then.last.x << ", " << then.last.y << "), not back at (" << home.x << ", "
            << home.y << ")";
        const auto events = target.waitForEvents(before + expected.size(), kPromptly);
        // Only the events past `before` are compared, so earlier runs' clicks do not count.
        EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
                  expected);
        dismissMessageBox(box->window);
        // The main window must be enabled again before the next run can open the dialog.
        ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
    }
    std::printf("pointer seen off home after %d of %d timed starts, and put back\n", strays, count);
}

void startWaitingWithMinimizedTarget(HWND dialog, HWND target) {
    // A time a minute ahead keeps the run from firing while the test checks the line.
    setWindowText(dialogControl(dialog, 时间框), setTimeAhead(std::chrono::seconds(60)).text);
    // Sends the BN_CLICKED notification that a click on 开始 would give the dialog.
    sendMessage(dialog, WM_COMMAND, MAKEWPARAM(开始, BN_CLICKED),
                reinterpret_cast<LPARAM>(dialogControl(dialog, 开始)));
    ShowWindow(target, SW_SHOWMINNOACTIVE);
    // Polls until the warning ends the line. The first of the line's two lines must still be the
    // countdown.
    const std::string line =
        waitForValue([&] { return windowText(dialogControl(dialog, 说明行)); },
                     [](const std::string& text) { return text.ends_with("\r\n目标窗口已最小化，请还原"); }, kPromptly);
    EXPECT_TRUE(line.starts_with("将于 ")) << line;
    EXPECT_TRUE(line.ends_with("\r\n目标窗口已最小化，请还原")) << line;
}

}  // namespace e2e
