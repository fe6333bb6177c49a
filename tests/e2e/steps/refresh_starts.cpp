/*
 * Steps for the refresh start tests, sharing `page` and `app` across calls. openPage makes the
 * test page, capture types its table's grid and takes its first slot, startRefresh sets up the
 * timed start dialog and starts its wait, and boxAfter collects the box that ends the run. The
 * page's log is then checked: reloadsOf for the refreshes and clicksOnTheTable for the run,
 * against the grid's expected clicks. The order matters: capture and startRefresh read the page's
 * options, so openPage comes first, as expectOneRefreshThenTheRun does it.
 */
#include "steps/refresh_starts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "steps/grid_runs.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"

namespace e2e {

void RefreshStarts::openPage(TestPageOptions options) {
    page = std::make_unique<TestPage>(placement_, std::move(options));
    ASSERT_TRUE(movePointer(resting_));
}

void RefreshStarts::capture() {
    const page::Grid& grid = page->options().grid;
    // setGrid takes text, so the page's numbers are converted first.
    app.setGrid(std::to_string(grid.dx), std::to_string(grid.dy), std::to_string(grid.nx), std::to_string(grid.ny));
    ASSERT_TRUE(clickWindow(app.control(按钮1)));
    ASSERT_TRUE(movePointer(page->slotCentre()));
    const auto box = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    ASSERT_TRUE(box.has_value());
    ASSERT_EQ(box->text, "已经取到坐标");
    dismissMessageBox(box->window);
    // Back to rest before waiting on the window, so no later step starts with the pointer on the
    // slot.
    ASSERT_TRUE(movePointer(resting_));
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
}

RefreshStarts::Waiting RefreshStarts::startRefresh(const RefreshChoice& choice, milliseconds ahead) {
    // Under Wine with no window manager, the window a box leaves may take a
    // second click before it is in front again, as a user would click again.
    HWND dialog = openTimedStartDialog(app);
    // A second try only; a second nullptr fails the step and returns an empty Waiting.
    if (dialog == nullptr) dialog = openTimedStartDialog(app);
    if (dialog == nullptr) {
        ADD_FAILURE() << "Ctrl+T opened no dialog; in front: \"" << title(GetForegroundWindow()) << "\"";
        return {nullptr, {}};
    }
    // Only a page made with a refresh button gives chooseRefresh a point to capture; otherwise it
    // gets nullopt.
    const std::optional<POINT> button =
        page->options().refreshButton ? std::optional<POINT>(page->refreshButtonCentre()) : std::nullopt;
    const std::string failed = chooseRefresh(dialog, choice, button, resting_);
    EXPECT_EQ(failed, "");
    if (choice.byButton) {
        const POINT at = centre(kPageButton);
        EXPECT_EQ(windowText(dialogControl(dialog, 按钮行)),
                  "刷新按钮 (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    }
    const SetTime at = setTimeAhead(ahead);
    setWindowText(dialogControl(dialog, 时间框), at.text);
    // Enter, as the timed start's tests press 开始: the default button.
    pressKey(VK_RETURN);
    // A 说明行 that begins with "将于 " shows the dialog took the time and waits; if it never does,
    // nullptr is returned in place of the dialog.
    const bool waiting =
        waitUntil([&] { return windowText(dialogControl(dialog, 说明行)).starts_with("将于 "); }, kPromptly);
    EXPECT_TRUE(waiting) << windowText(dialogControl(dialog, 说明行));
    // From 开始 on, the refresh's choices are greyed, the button's line among them.
    for (const int control : {刷新勾, 按F5, 点按钮, 取刷新按钮, 按钮行, 每隔标签, 间隔框, 期限框, 稳定框, 毫秒标签}) {
        EXPECT_FALSE(IsWindowEnabled(dialogControl(dialog, control))) << "control " << control << " is not greyed";
    }
    // Off the slot, as a user who waits moves the mouse away.
    EXPECT_TRUE(movePointer(resting_));
    // The time is returned even on failure, so callers can still name it.
    return {waiting ? dialog : nullptr, at};
}

TestPageOptions RefreshStarts::openingNow(milliseconds hold, milliseconds blank, milliseconds half) {
    TestPageOptions options;
    options.hold = hold;
    options.blank = blank;
    options.half = half;
    // opensAt is the moment of this call, so every reload after it finds the page already open.
    options.opensAt = preciseSystemTime();
    return options;
}

std::string RefreshStarts::boxAfter(milliseconds limit) {
    const auto box = app.waitForMessageBox(limit);
    EXPECT_TRUE(box.has_value()) << "no box";
    if (!box) return {};
    // While the box is up the pointer must be at rest, which a click left elsewhere would show.
    EXPECT_TRUE(samePoint(waitForPointerAt(resting_), resting_)) << "the pointer is off home";
    dismissMessageBox(box->window);
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
    return box->text;
}

double RefreshStarts::expectRunOnTheOpenLook(double stableMs) {
    // How long after its time a click may come before the test calls it a
    // hang; never a figure (make bench measures).
    constexpr double kLateAtMostMs = 100;
    // The first event with the open look is the reference the first click is measured from.
    const std::vector<recorder::Event> events = page->log();
    const auto open = std::find_if(events.begin(), events.end(),
                                   [](const recorder::Event& e) { return isLook(e, page::Look::open); });
    EXPECT_NE(open, events.end()) << "the page never showed open";
    const std::vector<recorder::Event> clicks = clicksOnTheTable();
    EXPECT_EQ(textsOf(clicks), runEvents());
    // Nothing to measure: the failures are already recorded, and 0 is returned.
    if (open == events.end() || clicks.empty()) return 0;
    // With stableMs 100, a first click 130 ms after the open look passes both checks (100 to 200)
    // and returns 30.
    const double afterOpen = msBetweenStamps(*open->stamp, *clicks.front().stamp);
    EXPECT_GE(afterOpen, stableMs) << "clicked before the open look had held";
    EXPECT_LE(afterOpen, stableMs + kLateAtMostMs);
    return afterOpen - stableMs;
}

void RefreshStarts::expectOneRefreshThenTheRun(const char* name, milliseconds hold, milliseconds blank,
                                               milliseconds half) {
    constexpr milliseconds kAhead{2500};
    openPage(openingNow(hold, blank, half));
    capture();
    // capture's ASSERTs return only from capture, so the fatal failure is checked here before
    // going on.
    if (testing::Test::HasFatalFailure()) return;
    const Waiting waiting = startRefresh({}, kAhead);
    ASSERT_NE(waiting.dialog, nullptr);
    // 2.5 s to the moment plus 5 s for the reload and the run: 7.5 s in all.
    const std::string box = boxAfter(kAhead + std::chrono::seconds(5));
    EXPECT_TRUE(box.starts_with("抢班完成\r\n\r\n定时 " + waiting.at.text + " 刷新 1 次，第一个点变了 ")) << box;
    const std::vector<recorder::Event> reloads = reloadsOf(page->log());
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_TRUE(isReloadByKey(reloads[0]));
    // The reload's counter stamp converted to system time, in the same units as `due`; the print
    // divides by kUnitsPerMs for milliseconds.
    const int64_t refreshed = systemTimeOfCounter(*reloads[0].stamp);
    EXPECT_GE(refreshed, waiting.at.due) << "refreshed before the moment";
    const double late = expectRunOnTheOpenLook();
    std::printf("%s: refreshed %.1f ms after the moment, first click handled %.1f ms past 稳定\n", name,
                static_cast<double>(refreshed - waiting.at.due) / kUnitsPerMs, late);
}

std::vector<std::string> RefreshStarts::runEvents() const {
    const page::Grid& grid = page->options().grid;
    return expectedEvents({grid.x, grid.y}, grid.dx, grid.dy, grid.nx, grid.ny);
}

std::vector<recorder::Event> RefreshStarts::clicksOnTheTable(size_t first) const {
    std::vector<recorder::Event> clicks;
    for (const recorder::Event& event : mouseButtonsOf(page->log(first))) {
        // Only a page with a refresh button drops clicks on it; the box is half-open, x from 840
        // to 919 and y from 20 to 49.
        const bool onButton = page->options().refreshButton && event.x >= kPageButton.left &&
                              event.x < kPageButton.right && event.y >= kPageButton.top && event.y < kPageButton.bottom;
        if (!onButton) clicks.push_back(event);
    }
    return clicks;
}

}  // namespace e2e
