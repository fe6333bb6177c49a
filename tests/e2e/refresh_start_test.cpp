// 到点刷新 as a user meets it, against the harness's test page: a table of
// slots that shows closed until a reload after its opening time, each
// reload blanking it, half-drawing it or holding the old look for a while
// first. At the moment Vostrel presses F5 in the page (or clicks its captured
// refresh button), and clicks the run as soon as the first slot shows open
// and has held for the stable time: never sooner, never on a page being
// loaded. A page that opens late is refreshed again at the interval and no
// sooner; one that never opens gets no click, and a box says so. F5 reaches
// the page alone; Esc ends the loop; a page gone at the moment is refused
// with no refresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/refresh_starts.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// From 开始 to the moment: time enough for the dialog to begin its wait.
constexpr milliseconds kAhead = 2500ms;

class RefreshStart : public RefreshStarts {
protected:
    RefreshStart()
        : RefreshStarts({kDesktop.target.x, kDesktop.target.y, kDesktop.target.width, kDesktop.target.height},
                        kDesktop.restingPoint) {}

    // A page with a blank of 200 ms that stays closed whenever it is reloaded.
    static TestPageOptions neverOpening() {
        TestPageOptions options = openingNow(0ms, 200ms, 0ms);
        options.opensAt.reset();
        return options;
    }

    // The user turns to another program while the start waits: a click
    // puts it in front, and the pointer goes back to rest. 开始 with F5
    // brings the page in front at once, ready for the press; a user turns
    // away after that, or the page comes up over the other program again.
    // Under Wine with no window manager a click does not always bring a
    // window in front: a user whose click did not take clicks again.
    void turnTo(const ClickRecorder& other) const {
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == page->window(); }, kPromptly))
            << "开始 did not bring the page in front; in front: \"" << title(GetForegroundWindow()) << "\"";
        const auto otherInFront = [&] { return GetForegroundWindow() == other.window(); };
        bool inFront = false;
        for (int clicks = 0; clicks < 3 && !inFront; ++clicks) {
            click(other.onScreen({150, 100}));
            inFront = waitUntil(otherInFront, 1s);
        }
        ASSERT_TRUE(inFront) << "in front: \"" << title(GetForegroundWindow()) << "\"";
        ASSERT_TRUE(movePointer(kDesktop.restingPoint));
    }

    // The page captured and its refresh by F5 waiting, the user turned to
    // `other` meanwhile.
    Waiting startWithTheUserElsewhere(const ClickRecorder& other) {
        capture();
        if (HasFatalFailure()) return {nullptr, {}};
        const Waiting waiting = startRefresh({}, kAhead);
        if (waiting.dialog != nullptr) turnTo(other);
        return waiting;
    }

    static std::ptrdiff_t f5Presses(const std::vector<std::string>& events) {
        return std::count(events.begin(), events.end(), "keydown 116");
    }
};

// Another program below the page, which logs every key it gets.
constexpr ClickRecorder::Placement kOtherProgram{40, 700, 300, 200};

// Open at the moment: one refresh by F5, at the moment and not before, and
// the run on the open look once it has held: after a blank longer than the
// stable time, with no blank at all (the old look held until the new one,
// as a browser holds it), and after a half-drawn table shorter than the
// stable time. No click on the blank or the half-drawn table.
TEST_F(RefreshStart, OpenAtTheMomentOneRefreshThenTheRunOnceTheSlotHasHeld) {
    struct Case {
        const char* name;
        milliseconds hold, blank, half;
    };
    const Case cases[] = {
        {"a blank of 200 ms", 0ms, 200ms, 0ms},
        {"no blank: the old look held until the new", 200ms, 0ms, 0ms},
        {"a half-drawn table shorter than 稳定", 0ms, 100ms, 60ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectOneRefreshThenTheRun(c.name, c.hold, c.blank, c.half);
        if (HasFatalFailure()) return;
    }
}

// Opening a few seconds after the moment: refreshed again once a second (the
// interval), no sooner; every reload before the opening time shows the page
// closed, the first after it opens it, and the run follows.
TEST_F(RefreshStart, OpeningLateIsRefreshedAtTheIntervalAndNoSooner) {
    TestPageOptions options = openingNow(0ms, 200ms, 0ms);
    // After the moment: the capture and the dialog take about five seconds.
    options.opensAt = preciseSystemTime() + 10'000 * kUnitsPerMs;
    openPage(options);
    capture();
    if (HasFatalFailure()) return;
    const Waiting waiting = startRefresh({.interval = "1", .deadline = "30"}, kAhead);
    ASSERT_NE(waiting.dialog, nullptr);
    ASSERT_LT(waiting.at.due, *options.opensAt) << "the set-up took longer than the page's opening time allows";
    const std::string box = boxAfter(15s);
    EXPECT_TRUE(box.starts_with("抢班完成\r\n\r\n定时 " + waiting.at.text + " 刷新 ")) << box;

    const std::vector<recorder::Event> reloads = reloadsOf(page->log());
    ASSERT_GE(reloads.size(), 2u);
    for (size_t i = 1; i < reloads.size(); ++i) {
        EXPECT_GE(msBetweenStamps(*reloads[i - 1].stamp, *reloads[i].stamp), 1000)
            << "a refresh sooner than the interval";
    }
    EXPECT_LT(systemTimeOfCounter(*reloads[reloads.size() - 2].stamp), *options.opensAt)
        << "refreshed again after a reload that opened the page";
    EXPECT_GE(systemTimeOfCounter(*reloads.back().stamp), *options.opensAt);
    EXPECT_TRUE(box.find("刷新 " + std::to_string(reloads.size()) + " 次") != std::string::npos) << box;
    expectRunOnTheOpenLook();
}

// A page that never opens: no click, a refresh each interval and no more,
// and at the deadline a box that says until when it waited and how often it
// refreshed.
TEST_F(RefreshStart, NeverOpeningNoClickAndTheBoxSaysSo) {
    openPage(neverOpening());
    capture();
    if (HasFatalFailure()) return;
    const Waiting waiting = startRefresh({.interval = "1", .deadline = "5"}, kAhead);
    ASSERT_NE(waiting.dialog, nullptr);
    const auto box = app.waitForMessageBox(kAhead + 8s);
    ASSERT_TRUE(box.has_value());
    const size_t reloads = reloadsOf(page->log()).size();
    EXPECT_GE(reloads, 1u);
    EXPECT_LE(reloads, 5u / 1u + 1u) << "more refreshes than the deadline over the interval, and one";
    EXPECT_EQ(box->text, "到 " + localClockText(waiting.at.due + 5000 * kUnitsPerMs) + " 仍未开放，没有点击（刷新了 " +
                             std::to_string(reloads) + " 次）");
    EXPECT_TRUE(showsIcon(box->window)) << "a warning";
    EXPECT_TRUE(clicksOnTheTable().empty());
    dismissMessageBox(box->window);
}

// The refresh by the page's own button, captured with 取刷新按钮: clicked
// once at the moment, with the pointer put back; no key pressed.
TEST_F(RefreshStart, TheCapturedButtonIsClickedOnceWithThePointerPutBack) {
    TestPageOptions options = openingNow(0ms, 200ms, 0ms);
    options.refreshButton = kPageButton;
    openPage(options);
    capture();
    if (HasFatalFailure()) return;
    const Waiting waiting = startRefresh({.byButton = true}, kAhead);
    ASSERT_NE(waiting.dialog, nullptr);
    const std::string box = boxAfter(kAhead + 5s);
    EXPECT_TRUE(box.starts_with("抢班完成")) << box;
    const std::vector<recorder::Event> events = page->log();
    const std::vector<recorder::Event> reloads = reloadsOf(events);
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_TRUE(isReloadByButton(reloads[0]));
    EXPECT_EQ(reloads[0].text(),
              "refresh " + std::to_string(centre(kPageButton).x) + " " + std::to_string(centre(kPageButton).y));
    EXPECT_GE(systemTimeOfCounter(*reloads[0].stamp), waiting.at.due);
    EXPECT_TRUE(keysOf(events).empty()) << "a key reached the page";
    expectRunOnTheOpenLook();
}

// F5 goes to the page alone: another program in front at the moment, which
// logs every key it gets, gets none; the page, brought to the front, gets
// one press of F5.
TEST_F(RefreshStart, F5ReachesThePageAlone) {
    openPage(openingNow(0ms, 200ms, 0ms));
    const ClickRecorder other(kOtherProgram, {.keys = true});
    const Waiting waiting = startWithTheUserElsewhere(other);
    if (HasFatalFailure()) return;
    ASSERT_NE(waiting.dialog, nullptr);
    const std::string box = boxAfter(kAhead + 5s);
    EXPECT_TRUE(box.starts_with("抢班完成")) << box;
    EXPECT_EQ(f5Presses(textsOf(keysOf(page->log()))), 1);
    EXPECT_EQ(f5Presses(other.events()), 0) << "F5 reached another program";
}

// Esc while it watches a page that has not opened: no further refresh, no
// click, no box; the dialog is gone; the press reached neither the page nor
// anything else.
TEST_F(RefreshStart, EscDuringTheLoopStopsItWithNoFurtherRefreshAndNoClick) {
    openPage(neverOpening());
    capture();
    if (HasFatalFailure()) return;
    const Waiting waiting = startRefresh({.interval = "1", .deadline = "60"}, kAhead);
    ASSERT_NE(waiting.dialog, nullptr);
    ASSERT_TRUE(page->waitForEvent(
        0, [](const recorder::Event& e) { return isReloadByKey(e); }, kAhead + kPromptly));
    ASSERT_TRUE(waitUntil([&] { return windowText(dialogControl(waiting.dialog, 说明行)).starts_with("已刷新 1 次"); },
                          kPromptly));
    pressKey(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(waiting.dialog); }, kPromptly)) << "the dialog is still up";
    const size_t reloads = reloadsOf(page->log()).size();
    // Longer than the interval: a loop still on would have refreshed again.
    EXPECT_FALSE(app.waitForMessageBox(1500ms).has_value()) << "a box after Esc";
    EXPECT_EQ(reloadsOf(page->log()).size(), reloads) << "refreshed after Esc";
    EXPECT_TRUE(clicksOnTheTable().empty());
    const std::vector<std::string> keys = textsOf(keysOf(page->log()));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "keydown 27"), 0) << "Esc reached the page";
}

// The page closed while it waits: at the moment the run is refused with the
// box a run gives, and no F5 is pressed anywhere.
TEST_F(RefreshStart, APageGoneAtTheMomentIsRefusedWithNoRefresh) {
    openPage(openingNow(0ms, 200ms, 0ms));
    const ClickRecorder other(kOtherProgram, {.keys = true});
    const Waiting waiting = startWithTheUserElsewhere(other);
    if (HasFatalFailure()) return;
    ASSERT_NE(waiting.dialog, nullptr);
    page.reset();
    const auto box = app.waitForMessageBox(kAhead + 5s);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "目标窗口已经不在了，没有点击。请重新按“取坐标”。");
    EXPECT_EQ(f5Presses(other.events()), 0) << "F5 pressed elsewhere";
    dismissMessageBox(box->window);
}

}  // namespace
