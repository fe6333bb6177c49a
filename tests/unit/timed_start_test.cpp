// The timed start: refused before a capture, the dialog's wait, its
// cancellation, and the grid click run at the set time and not before, on
// the fake's clock, with the system kept awake exactly while waiting.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/about.h"
#include "app/grid_state.h"
#include "commands/capture.h"
#include "commands/timed_start.h"
#include "grid_fixture.h"
#include "program/start_program.h"
#include "start/timed_start_model.h"

namespace {

using fake::kMs;
using fake::kSecond;

const int64_t k1500 = fake::utcTime(2024, 3, 15, 7, 0, 0);  // 15:00:00.000 local

class TimedStartTest : public GridRunTest {
protected:
    void SetUp() override {
        GridRunTest::SetUp();
        setGrid(target, {10, 20}, {5, 6});
        os.now = k1500 - 60 * kSecond;  // 14:59:00 local
    }

    // Opens the dialog, types `text` and presses 开始; then `meanwhile`.
    void startAt(const std::string& text, std::function<void(TimedStartModel&)> meanwhile = {}) {
        os.onTimedStartDialog = [=](TimedStartModel& start) {
            EXPECT_TRUE(start.start(text, "0"));
            if (meanwhile) meanwhile(start);
        };
        startTimedRun(context);
    }

    // The true times at which each press went in, less the set time.
    std::vector<int64_t> pressLateness(int64_t setTime) const {
        std::vector<int64_t> lateness;
        for (const fake::Press& press : os.presses) lateness.push_back(press.time - setTime);
        return lateness;
    }
};

TEST_F(TimedStartTest, BeforeTheFirstCaptureSaysSoAndOpensNothing) {
    gridState = GridState{};
    initGridState();
    EXPECT_FALSE(waitingStartAvailable()) << "the system menu item is greyed";
    startTimedRun(context);
    EXPECT_EQ(onlyBoxText(), "请先按“取坐标”取得目标窗口，再定时点击。");
    EXPECT_TRUE(fake::callsOf({"runTimedStartDialog"}).empty());

    // A capture makes it available.
    os.windowAtPoint = target;
    captureOrigin(context);
    EXPECT_TRUE(waitingStartAvailable());
}

// The run starts at the set time and not before: nothing is clicked until
// the hand-over, and then every press of the run is at or after the set
// time, the first within a millisecond of it, on either clock.
TEST_F(TimedStartTest, RunsTheGridAtTheSetTimeAndNotBefore) {
    for (const bool precise : {true, false}) {
        SCOPED_TRACE(precise ? "precise clock" : "coarse clock (Windows 7)");
        SetUp();
        os.preciseClock = precise;
        os.preciseSleep = precise;
        std::optional<int> dialogsClosedAtFirstClick;
        os.onSendInput = [&] {
            if (os.presses.size() == 1 && !dialogsClosedAtFirstClick)
                dialogsClosedAtFirstClick = os.timedStartDialogsClosed;
        };
        startAt("15:00", [&](TimedStartModel& start) {
            EXPECT_EQ(start.runMoment().setTime, k1500);
            EXPECT_TRUE(os.keptAwake);
            ASSERT_TRUE(os.alarmDue.has_value());
            EXPECT_EQ(*os.alarmDue, k1500 - kHandOverLead);
            EXPECT_TRUE(os.presses.empty());
            // The click path is warmed with no visible effect.
            ASSERT_EQ(os.inputBatches.size(), 1u);
            EXPECT_EQ(os.inputBatches[0].size(), 1u);
            EXPECT_EQ(os.pointer, kHome);
            fake::fireAlarm();
        });
        EXPECT_EQ(os.timedStartDialogsClosed, 1);
        EXPECT_FALSE(os.keptAwake);
        const std::vector<int64_t> lateness = pressLateness(k1500);
        ASSERT_EQ(lateness.size(), 5u);
        EXPECT_GE(lateness.front(), 0) << "the first click before the set time";
        EXPECT_LE(lateness.front(), kMs);
        EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin),
                  (std::vector<POINT>{{0, 0}, {10, 5}, {10, 6}, {20, 5}, {20, 6}}));
        EXPECT_EQ(os.pointer, kHome);
        // The first click's time read right after its injection, on the clock the wait ended on.
        ASSERT_EQ(os.boxes.size(), 1u);
        const std::string firstClick = lateness.front() < kMs ? "15:00:00.000" : "15:00:00.001";
        EXPECT_EQ(os.boxes[0].text, "抢班完成\r\n\r\n定时 15:00:00.000，第一次点击 " + firstClick);
        // The dialog was gone before the first click.
        EXPECT_EQ(dialogsClosedAtFirstClick, std::optional<int>(1));
    }
}

// Under Wine each input that moves the pointer takes as long as its warp of
// the X pointer. The first click goes in on its own, and its time is read
// before its move back: with a time read after both, the box would say .004.
// A refused move back still leaves that click counted.
TEST_F(TimedStartTest, TheFirstClicksTimeIsReadBeforeItsMoveBack) {
    struct Case {
        const char* name;
        std::optional<size_t> refusedFromBatch;  // counting from the first click's
        std::vector<size_t> batchSizes;          // from the first click's on
        int64_t clicksMade;
    };
    const Case cases[] = {
        {"all inserted", std::nullopt, {1, 1, 2, 2, 2, 2}, 5},
        {"the first click refused", 0, {1}, 0},
        {"its move back refused", 1, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        os.onSendInput = [&] { os.now += 2 * kMs; };
        size_t firstClickBatch = 0;
        startAt("15:00", [&](TimedStartModel&) {
            firstClickBatch = os.inputBatches.size() + 1;  // after the warm-up at the hand-over
            if (c.refusedFromBatch) os.refuseFromInjection = firstClickBatch + *c.refusedFromBatch + 1;
            fake::fireAlarm();
        });
        std::vector<size_t> sizes;
        for (size_t i = firstClickBatch; i < os.inputBatches.size(); ++i) sizes.push_back(os.inputBatches[i].size());
        EXPECT_EQ(sizes, c.batchSizes);
        ASSERT_EQ(os.boxes.size(), 1u);
        if (c.clicksMade == 5) {
            EXPECT_EQ(os.boxes[0].text, "抢班完成\r\n\r\n定时 15:00:00.000，第一次点击 15:00:00.002");
            EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin),
                      (std::vector<POINT>{{0, 0}, {10, 5}, {10, 6}, {20, 5}, {20, 6}}));
        } else {
            EXPECT_EQ(os.boxes[0].text.substr(0, os.boxes[0].text.find("\r\n")),
                      "系统拒绝了模拟点击，已停止：点击了 " + std::to_string(c.clicksMade) + " 次，共 5 次。");
        }
        EXPECT_EQ(os.pointer, kHome);
    }
}

TEST_F(TimedStartTest, ATimeAlreadyPastTodayIsTomorrows) {
    startAt(" 14:58:30 ", [&](TimedStartModel& start) {
        EXPECT_EQ(start.runMoment().setTime, k1500 - 90 * kSecond + 24 * 3600 * kSecond);
        EXPECT_EQ(start.explainLine("", "0").substr(0, 32), "将于 14:58:30.000 开始点击");
        start.cancel();
    });
}

// 取消 or Esc: the alarm is gone, the system may sleep again, nothing is
// clicked, no box. Closing the dialog any other way does the same.
TEST_F(TimedStartTest, CancellingEndsTheWaitWithNoClick) {
    for (const bool explicitly : {true, false}) {
        SCOPED_TRACE(explicitly ? "取消" : "the dialog closed");
        SetUp();
        startAt("15:00", [&](TimedStartModel& start) {
            if (explicitly) {
                start.cancel();
                EXPECT_FALSE(start.waiting());
            }
        });
        EXPECT_FALSE(os.alarmDue.has_value());
        EXPECT_FALSE(os.keptAwake);
        EXPECT_EQ(fake::callsOf({"keepAwake"}), (std::vector<std::string>{"keepAwake on", "keepAwake off"}));
        EXPECT_EQ(fake::callsOf({"cancelAlarm"}).size(), 1u);
        EXPECT_TRUE(os.presses.empty());
        EXPECT_TRUE(os.boxes.empty());
        EXPECT_EQ(os.timedStartDialogsClosed, 0);
    }
}

// Esc held in the last moments, after the dialog has gone: no click, and
// the key is let go before anything else happens, so that it closes nothing.
TEST_F(TimedStartTest, EscInTheLastMomentsGivesTheRunUp) {
    startAt("15:00", [&](TimedStartModel&) {
        os.escapeDown = true;
        fake::fireAlarm();
    });
    EXPECT_TRUE(os.presses.empty());
    EXPECT_TRUE(os.boxes.empty());
    EXPECT_LT(os.now, k1500);
    EXPECT_EQ(fake::callsOf({"discardEscapeKeyMessages"}).size(), 1u);
}

TEST_F(TimedStartTest, ATextThatIsNotATimeBeginsNothing) {
    os.onTimedStartDialog = [&](TimedStartModel& start) {
        for (const char* text : {"", "24:00", "15", "明天"}) {
            EXPECT_FALSE(start.start(text, "0")) << text;
            EXPECT_EQ(start.explainLine(text, "0"), "请输入时间，例如 15:00 或 14:59:59.800");
        }
        EXPECT_FALSE(start.waiting());
    };
    startTimedRun(context);
    EXPECT_TRUE(fake::callsOf({"setAlarm", "keepAwake"}).empty());
}

// No alarm to be had: the wait does not begin, rather than hand over at once
// and leave the window's thread waiting, deaf, until the set time. The
// dialog stays and says so until the user tries again.
TEST_F(TimedStartTest, WhenTheAlarmCannotBeSetTheWaitDoesNotBegin) {
    os.alarmRefused = true;
    os.onTimedStartDialog = [&](TimedStartModel& start) {
        EXPECT_FALSE(start.start("15:00", "0"));
        EXPECT_FALSE(start.waiting());
        EXPECT_FALSE(os.keptAwake);
        EXPECT_FALSE(os.runMarks.has_value()) << "the marks of a wait that did not begin";
        EXPECT_EQ(start.explainLine("15:00", "0"), "无法定时，请重试");
        EXPECT_EQ(start.explainLine("15:01", "0"), "无法定时，请重试") << "until the next try";
        os.alarmRefused = false;
        EXPECT_TRUE(start.start("15:00", "0"));
        EXPECT_EQ(start.explainLine("15:00", "0").substr(0, 32), "将于 15:00:00.000 开始点击");
        start.cancel();
    };
    startTimedRun(context);
    EXPECT_TRUE(os.presses.empty());
    EXPECT_TRUE(os.boxes.empty());
    EXPECT_EQ(os.timedStartDialogsClosed, 0) << "closed by a hand-over";
}

// The hand-over goes through the run's checks: a target gone since the
// capture, or whose handle another window has taken, gets no click.
TEST_F(TimedStartTest, AtTheSetTimeATargetThatHasGoneGetsNoClickAndTheBoxSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"gone", [&] { os.windows.erase(target); }},
        {"replaced by another process's window", [&] { os.windows[target].processId = 201; }},
        {"replaced by another thread's window", [&] { os.windows[target].threadId = 301; }},
        {"replaced by a window of another class", [&] { os.windows[target].className = "Other"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        startAt("15:00", [&](TimedStartModel&) {
            c.change();
            fake::fireAlarm();
        });
        EXPECT_TRUE(os.presses.empty());
        EXPECT_TRUE(os.inputBatches.size() <= 2u) << "only the warming moves, no click";
        expectOnlyBox("目标窗口已经不在了，没有点击。请重新按“取坐标”。", platform::BoxKind::warning);
        EXPECT_FALSE(os.startPriorityHeld);
    }
}

TEST_F(TimedStartTest, TheDialogStartsAtTheNextWholeMinuteAndShowsTheClock) {
    os.now = k1500 - 15 * kSecond - 250 * kMs;  // 14:59:44.75
    os.onTimedStartDialog = [&](TimedStartModel& start) {
        EXPECT_EQ(start.initialFieldText(), "15:00");
        EXPECT_EQ(start.nowLine(), "现在 14:59:44.7");
        EXPECT_EQ(start.explainLine("15:00", "0"), "今天 15:00:00.000 开始，还有 15.2 秒");
        os.now += 6 * kSecond;
        EXPECT_EQ(start.initialFieldText(), "15:01") << "now less than ten seconds before 15:00";
    };
    startTimedRun(context);
}

// While waiting, the line counts down and warns about the target without
// ending the wait.
TEST_F(TimedStartTest, WhileWaitingTheLineCountsDownAndWarnsAboutTheTarget) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* warning;
    };
    const Case cases[] = {
        {"the target as it was", [] {}, nullptr},
        {"the target gone", [&] { os.windows.erase(target); }, "目标窗口已经不在了"},
        {"its handle another window's", [&] { os.windows[target].className = "Other"; }, "目标窗口已经不在了"},
        {"the target minimized", [&] { os.windows[target].minimized = true; }, "目标窗口已最小化，请还原"},
        {"the target run as administrator",
         [&] {
             os.processes[fake::kOtherProcess] = {platform::IntegrityLevel::Reading::read, 0x3000};
             os.processes[os.ownProcessId] = {platform::IntegrityLevel::Reading::read, 0x2000};
         },
         "目标窗口属于以管理员身份运行的程序，系统会拦截点击"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        startAt("15:00", [&](TimedStartModel& start) {
            c.change();
            os.now = k1500 - 58'400 * kMs - 50 * kMs;
            start.tick();
            const std::string countdown = "将于 15:00:00.000 开始点击，还有 58.4 秒";
            EXPECT_EQ(start.explainLine("15:00", "0"), c.warning ? countdown + "\r\n" + c.warning : countdown);
            EXPECT_TRUE(start.waiting());
            start.cancel();
        });
    }
}

// While waiting, the run's marks are on the target and follow it when it
// moves; they are gone before the first click, and when the wait is given up.
TEST_F(TimedStartTest, TheRunsMarksFollowTheTargetWhileWaitingAndGoBeforeTheFirstClick) {
    startAt("15:00", [&](TimedStartModel& start) {
        ASSERT_TRUE(os.runMarks.has_value()) << "not shown as the wait began";
        EXPECT_EQ(os.runMarks->clientOrigin, std::optional<POINT>(kTargetOrigin));
        os.windows[target].clientOrigin = {300, 400};
        start.tick();
        ASSERT_TRUE(os.runMarks.has_value());
        EXPECT_EQ(os.runMarks->clientOrigin, std::optional<POINT>(POINT{300, 400}));
        EXPECT_EQ(os.runMarks->gridPoints, (std::vector<POINT>{{310, 405}, {310, 406}, {320, 405}, {320, 406}}));
        fake::fireAlarm();
    });
    EXPECT_FALSE(os.runMarks.has_value());
    const auto calls = fake::callsOf({"hideRunMarks", "sendMouseInput"});
    const auto firstClick = std::find_if(
        calls.begin(), calls.end(), [](const std::string& call) { return call.find("leftdown") != std::string::npos; });
    ASSERT_NE(firstClick, calls.end());
    EXPECT_NE(std::find(calls.begin(), firstClick, "hideRunMarks"), firstClick) << "marks still up at the first click";

    SetUp();
    startAt("15:00", [&](TimedStartModel& start) {
        ASSERT_TRUE(os.runMarks.has_value());
        start.cancel();
    });
    EXPECT_FALSE(os.runMarks.has_value()) << "marks left after a cancelled wait";
}

TEST_F(TimedStartTest, StartUpWiresCtrlTAndTheAboutItem) {
    os.onMessageLoop = [&] {
        os.onTimedStartDialog = [](TimedStartModel& start) { start.cancel(); };
        fake::pressTimedStartKey();
        EXPECT_EQ(fake::callsOf({"runTimedStartDialog"}).size(), 1u);
        fake::chooseAbout();
    };
    EXPECT_EQ(startProgram(), 0);
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].caption, "关于 Vostrel");
    EXPECT_EQ(os.boxes[0].text, aboutText());
    EXPECT_EQ(os.boxes[0].kind, platform::BoxKind::information);
    EXPECT_NE(aboutText().find("Vostrel " VOSTREL_VERSION), std::string::npos);
    EXPECT_NE(aboutText().find("MIT"), std::string::npos);
    EXPECT_NE(aboutText().find("SHA256SUMS"), std::string::npos);
}

}  // namespace
