// The timed start as a user meets it: Ctrl+T before a capture says what to
// do first; the dialog and its lines; a run set a few seconds ahead whose
// first click reaches the target at the set time and not before; and Esc
// during the wait, which clicks nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/run_marks.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/screen.h"
#include "support/vostrel.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

const ClickRecorder::Placement kTarget = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;
constexpr milliseconds kAhead = 3000ms;
// Never early, and on time: a start held by a modal loop or waiting for the
// next message comes hundreds of milliseconds late or never. The precision
// itself is make bench's to measure, over many starts: on this machine most
// first clicks arrive within 2 ms, but about one in ten comes 10 to 50 ms
// late, when the virtual machine holds one of the processes that long.
constexpr int kLateAtMost = 100;  // ms

// "15:00:00.000" as milliseconds since midnight.
int msOfDay(const std::string& clock) {
    int h = 0, m = 0, s = 0, ms = 0;
    std::sscanf(clock.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms);
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// "HH:MM:SS.t" and such, digit for digit: the shape of a clock text.
bool hasShape(const std::string& text, const std::string& shape) {
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (shape[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
    }
    return true;
}

class TimedStart : public GridRuns {
protected:
    TimedStart() : GridRuns(kTarget, kRestingPoint, {.timestamps = true}) {}

    HWND startAt(const SetTime& at) { return startTimedRun(app, at); }

    // The run the target logged: exactly `expected`, its first click
    // arriving (`arrival`, system time) no earlier than the set time and
    // soon after it: the target is another process, which the system
    // schedules when it will, on a machine that may be busy.
    void expectRunOnTime(const SetTime& at, const std::vector<std::string>& expected, int64_t& arrival) const {
        const auto logged = target->waitForLog(0, expected.size(), kPromptly);
        ASSERT_FALSE(logged.empty());
        ASSERT_TRUE(logged.front().stamp.has_value());
        arrival = systemTimeOfCounter(*logged.front().stamp);
        EXPECT_GE(arrival, at.due) << "the first click came " << (at.due - arrival) / 10 << " us early";
        EXPECT_LE(arrival - at.due, kLateAtMost * kUnitsPerMs)
            << "the first click came " << (arrival - at.due) / 10 << " us late";
        EXPECT_EQ(textsOf(logged), expected);
    }
};

TEST(TimedStartBeforeCapture, CtrlTSaysToCaptureFirst) {
    Vostrel app;
    expectCaptureAskedForFirst(app, 'T', L"定时点击", "请先按“取坐标”取得目标窗口，再定时点击。");
    PostMessageW(app.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.waitForExit(kPromptly), std::optional<DWORD>(0));
}

TEST_F(TimedStart, TheDialogShowsTheClockAndWhatTheTimeMeans) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const HWND dialog = openTimedStartDialog(app);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "modal to the main window";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app.window());

    expectDialogLayoutAt(dialog, kTimedStartDialog, 96);
    EXPECT_EQ(windowText(dialogControl(dialog, 时间标签)), "开始时间：");
    EXPECT_EQ(windowText(dialogControl(dialog, 开始)), "开始");
    EXPECT_EQ(windowText(dialogControl(dialog, 取消)), "取消");
    EXPECT_TRUE(GetWindowLongPtrW(dialogControl(dialog, 开始), GWL_STYLE) & BS_DEFPUSHBUTTON);

    const std::string field = windowText(dialogControl(dialog, 时间框));
    EXPECT_TRUE(hasShape(field, "99:99")) << field;
    const std::string now = windowText(dialogControl(dialog, 现在行));
    EXPECT_TRUE(hasShape(now, "现在 99:99:99.9")) << now;
    // Ten times a second.
    EXPECT_TRUE(waitUntil([&] { return windowText(dialogControl(dialog, 现在行)) != now; }, 500ms));
    const std::string planned = windowText(dialogControl(dialog, 说明行));
    EXPECT_TRUE(planned.starts_with("今天 " + field + ":00.000 开始，还有 ") ||
                planned.starts_with("明天 " + field + ":00.000 开始，还有 "))
        << planned;

    expectDialogTextsInsideTheirBoxes(dialog, kTimedStartDialog);
    setWindowText(dialogControl(dialog, 时间框), "24:00");
    EXPECT_EQ(waitForEqual([&] { return windowText(dialogControl(dialog, 说明行)); },
                           std::string("请输入时间，例如 15:00 或 14:59:59.800"), kPromptly),
              "请输入时间，例如 15:00 或 14:59:59.800");

    // Waiting: the field read-only, 开始 disabled, the line counting down.
    const SetTime at = setTimeAhead(60s);
    setWindowText(dialogControl(dialog, 时间框), at.text);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 开始)));
    const std::string countdown =
        waitForValue([&] { return windowText(dialogControl(dialog, 说明行)); },
                     [](const std::string& line) { return line.starts_with("将于 "); }, kPromptly);
    EXPECT_TRUE(countdown.starts_with("将于 " + at.text + " 开始点击，还有 ")) << countdown;
    EXPECT_TRUE(GetWindowLongPtrW(dialogControl(dialog, 时间框), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(IsWindowEnabled(dialogControl(dialog, 开始)));
    expectDialogTextsInsideTheirBoxes(dialog, kTimedStartDialog);

    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
}

// A warning about the target shows on the explaining line's second line, and
// the wait goes on.
TEST_F(TimedStart, WarnsWhileWaitingWhenTheTargetIsMinimized) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const HWND dialog = openTimedStartDialog(app);
    ASSERT_NE(dialog, nullptr);
    startWaitingWithMinimizedTarget(dialog, target->window());
    expectDialogTextsInsideTheirBoxes(dialog, kTimedStartDialog);
    ShowWindow(target->window(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(waitUntil([&] { return windowText(dialogControl(dialog, 说明行)).find("\r\n") == std::string::npos; },
                          kPromptly));
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
}

// The first click reaches the target no earlier than the set time and soon
// after it; the grid is exact; the box tells both times.
TEST_F(TimedStart, StartsTheRunAtTheSetTime) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const auto expected = expectedEvents({30, 40}, 100, 33, 2, 3);
    const SetTime at = setTimeAhead(kAhead);
    const HWND dialog = startAt(at);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(target->events().empty());

    const auto box = app.waitForMessageBox(kAhead + kPromptly);
    ASSERT_TRUE(box.has_value());
    EXPECT_FALSE(IsWindowVisible(dialog)) << "the dialog goes before the run";
    int64_t arrival = 0;
    expectRunOnTime(at, expected, arrival);
    if (HasFatalFailure()) return;

    EXPECT_EQ(box->caption, "信息：");
    const std::string head = "抢班完成\r\n\r\n定时 " + at.text + "，第一次点击 ";
    ASSERT_TRUE(box->text.starts_with(head)) << box->text;
    const std::string first = box->text.substr(head.size());
    EXPECT_TRUE(hasShape(first, "99:99:99.999")) << first;
    EXPECT_GE(first, at.text) << "the first click's injection before the set time";
    EXPECT_LE(msOfDay(first) - msOfDay(at.text), kLateAtMost) << "the first click's injection";
    std::printf("first click: injected %d ms, handled by the target %.3f ms after the set time\n",
                msOfDay(first) - msOfDay(at.text), static_cast<double>(arrival - at.due) / kUnitsPerMs);
    dismissMessageBox(box->window);
    waitUntilEnabled();
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
}

// A menu held open at the set time runs a modal loop of its own: the run
// starts on time all the same, the menu goes, and its clicks reach the target.
TEST_F(TimedStart, StartsOnTimeWhileTheDialogsMenuIsOpen) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const auto expected = expectedEvents({30, 40}, 100, 33, 2, 3);
    const SetTime at = setTimeAhead(kAhead);
    const HWND dialog = startAt(at);
    ASSERT_NE(dialog, nullptr);
    pressKey(VK_SPACE, {VK_MENU});
    ASSERT_NE(waitForWindow(app.process().id(), L"#32768", nullptr, kPromptly), nullptr) << "no menu opened";

    const auto box = app.waitForMessageBox(kAhead + kPromptly);
    ASSERT_TRUE(box.has_value());
    int64_t arrival = 0;
    expectRunOnTime(at, expected, arrival);
    if (HasFatalFailure()) return;
    EXPECT_EQ(findWindow(app.process().id(), L"#32768", nullptr), nullptr) << "the menu is still open";
    dismissMessageBox(box->window);
    waitUntilEnabled();
}

// The same for a drag of the dialog, the button still held at the set time:
// the drag ends, and the run starts on time all the same.
TEST_F(TimedStart, StartsOnTimeWhileTheDialogIsDragged) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const auto expected = expectedEvents({30, 40}, 100, 33, 2, 3);
    const SetTime at = setTimeAhead(kAhead);
    const HWND dialog = startAt(at);
    ASSERT_NE(dialog, nullptr);
    const DialogDrag drag(dialog);
    ASSERT_TRUE(drag.began()) << "no drag of the dialog began";

    const auto box = app.waitForMessageBox(kAhead + kPromptly);
    ASSERT_TRUE(box.has_value());
    int64_t arrival = 0;
    expectRunOnTime(at, expected, arrival);
    if (HasFatalFailure()) return;
    dismissMessageBox(box->window);
    waitUntilEnabled();
}

// While waiting, the run's marks are on the target and follow it when it
// moves; cancelling the wait takes them away.
TEST_F(TimedStart, MarksTheRunsPointsWhileWaitingAndFollowsTheTarget) {
    const int kReach = kDesktop.ringReach;
    const Grid grid{{30, 40}, "100", "33", "2", "3"};
    capture(grid);
    const HWND dialog = startAt(setTimeAhead(30s));
    ASSERT_NE(dialog, nullptr);
    const auto faultsNow = [&] { return markFaults(marksOf(*target, grid, kReach), target->clientArea()); };
    auto faults = waitForValue(
        faultsNow, [](const auto& found) { return found.empty(); }, kPromptly);
    EXPECT_TRUE(faults.empty()) << "while waiting: " << (faults.empty() ? "" : faults.front());

    ASSERT_TRUE(moveWindowTo(target->window(), {kTarget.x + 60, kTarget.y + 30}));
    faults = waitForValue(
        faultsNow, [](const auto& found) { return found.empty(); }, kPromptly);
    EXPECT_TRUE(faults.empty()) << "after the target moved: " << (faults.empty() ? "" : faults.front());

    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(waitUntil([&] { return !anyMarkColour(target->clientArea()); }, kPromptly)) << "marks left after 取消";
    EXPECT_TRUE(target->events().empty());
}

// Twenty in a row, each with the pointer checked for a second after the box:
// a pointer left on a grid point comes and goes with the machine's load.
TEST_F(TimedStart, TwentyInARowEachLeaveThePointerHome) {
    capture({{30, 40}, "100", "33", "2", "3"});
    timedStartsInARowLeaveThePointerHome(app, *target, expectedEvents({30, 40}, 100, 33, 2, 3), 20);
}

// Esc while waiting ends the wait: the dialog goes, nothing is clicked by
// the set time and a second after it, and the main window works again.
TEST_F(TimedStart, EscDuringTheWaitCancelsIt) {
    capture({{30, 40}, "100", "33", "2", "3"});
    const SetTime at = setTimeAhead(kAhead);
    const HWND dialog = startAt(at);
    ASSERT_NE(dialog, nullptr);
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
    waitUntil([&] { return preciseSystemTime() > at.due + 1000 * kUnitsPerMs; }, kAhead + 2s);
    EXPECT_TRUE(target->events().empty()) << "a click after the wait was cancelled";
    EXPECT_TRUE(messageBoxes(app.process().id()).empty());
    EXPECT_TRUE(app.process().running()) << "the Esc closed the main window";

    // And the window goes on: a run started with 点击 as before.
    const auto expected = expectedEvents({30, 40}, 100, 33, 2, 3);
    EXPECT_EQ(run(expected.size()), expected);
}

}  // namespace
