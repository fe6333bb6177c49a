// The refresh start (到点刷新) through the 定时点击 dialog's model, on the
// fake desktop with a page that reloads: F5 pressed in the target's window at
// the moment and in it alone, or the captured button clicked with the pointer
// put back; the run on the first open look that has held, from the run made
// ready before; no run on a page that never opens, with its box; a target
// judged as for any run; Esc and 取消; and the choices checked before 开始.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/grid_state.h"
#include "commands/timed_start.h"
#include "grid_fixture.h"
#include "platform/keyboard.h"
#include "start/timed_start_model.h"

namespace {

using fake::kMs;
using fake::kSecond;

const int64_t k1500 = fake::utcTime(2024, 3, 15, 7, 0, 0);  // 15:00:00.000 local
// The first grid point, (30, 40) of the target's client area at (200, 300),
// and its cell: the spacing of 20 and 12 around it, odd.
constexpr POINT kFirstPoint{230, 340};
constexpr RECT kCell{221, 335, 240, 346};
constexpr POINT kButton{600, 10};  // the page's refresh button, in the client area

constexpr uint32_t kWhite = 0xFFFFFF;

// A page whose slots show closed until a reload at or after `opensAt`; a
// reload blanks them for `blankMs` first.
struct Page {
    int64_t opensAt = 0;
    int64_t blankMs = 200;
    std::vector<int64_t> reloads;

    enum class Look { closed, blank, open };
    Look lookAt(int64_t now) const {
        const auto last = std::find_if(reloads.rbegin(), reloads.rend(), [&](int64_t r) { return r <= now; });
        if (last == reloads.rend()) return Look::closed;
        if (now - *last < blankMs * kMs) return Look::blank;
        return *last >= opensAt ? Look::open : Look::closed;
    }
    // When the open look was first drawn; nothing if never.
    std::optional<int64_t> openedAt() const {
        for (const int64_t r : reloads) {
            if (r >= opensAt) return r + blankMs * kMs;
        }
        return std::nullopt;
    }
    uint32_t colour(POINT p, int64_t now) const {
        if (p.x < kCell.left || p.x >= kCell.right || p.y < kCell.top || p.y >= kCell.bottom) return kWhite;
        // A slot's fill and a word of text across its middle.
        const bool text = p.y >= 339 && p.y < 342 && p.x >= 225 && p.x < 236;
        switch (lookAt(now)) {
            case Look::closed:
                return text ? 0x303030u : 0xC8C8C8u;
            case Look::open:
                return text ? kWhite : 0x30C040u;
            case Look::blank:
                break;
        }
        return kWhite;
    }
};

class RefreshStartTest : public GridRunTest {
protected:
    void SetUp() override {
        GridRunTest::SetUp();
        setGrid(target, {30, 50}, {40, 52});
        gridState.origin = {30, 40};
        os.windowAtPoint = target;
        os.foreground = os.mainWindow;
        os.now = k1500 - 60 * kSecond;
        page = Page{};
        pressesSeen = 0;
        os.screen = [this](POINT p) { return page.colour(p, os.now); };
        // F5 reloads the page only in its own window; a click on its button too.
        os.onKeyPress = [this] {
            const fake::System::KeyPress& key = os.keyPresses.back();
            if (key.key == platform::kKeyF5 && key.foreground == target) page.reloads.push_back(os.now);
        };
        os.onSendInput = [this] {
            if (os.presses.size() <= pressesSeen) return;
            const fake::Press& press = os.presses.back();
            pressesSeen = os.presses.size();
            if (press.at == POINT{200 + kButton.x, 300 + kButton.y} && (press.buttons & MOUSEEVENTF_LEFTDOWN)) {
                page.reloads.push_back(os.now);
            }
        };
    }

    // The choices as the user leaves them in the dialog.
    static void choose(RefreshKept& kept, RefreshWay way, const char* interval = "1", const char* deadline = "5",
                       const char* stable = "100") {
        kept.on = true;
        kept.way = way;
        kept.intervalText = interval;
        kept.deadlineText = deadline;
        kept.stableText = stable;
    }

    // Opens the dialog, chooses, presses 开始 for 15:00, lets the alarm fire
    // and the watch look until it hands over; then `after`.
    void refreshAt(RefreshWay way, std::function<void(TimedStartModel&)> meanwhile = {}) {
        os.onTimedStartDialog = [=, this](TimedStartModel& start) {
            if (way == RefreshWay::clickButton) captureTheButton(start);
            choose(start.refresh().kept(), way);
            ASSERT_TRUE(start.start("15:00", "0")) << start.explainLine("15:00", "0");
            fake::fireAlarm();
            if (meanwhile) {
                meanwhile(start);
            } else {
                EXPECT_TRUE(fake::watchUntilHandOver(20'000)) << "no hand-over";
            }
        };
        startTimedRun(context);
    }

    // 取刷新按钮 with the pointer on the page's button.
    void captureTheButton(TimedStartModel& start) {
        const POINT home = os.pointer;
        os.pointer = {200 + kButton.x, 300 + kButton.y};
        start.refresh().captureButton();
        os.now += 3 * kSecond;
        start.tick();
        EXPECT_EQ(start.refresh().buttonLine(), "刷新按钮 (600, 10)");
        os.pointer = home;
    }

    std::vector<int64_t> refreshTimes() const { return page.reloads; }
    // The run's presses, without the button's.
    std::vector<fake::Press> runPresses() const {
        std::vector<fake::Press> run;
        for (const fake::Press& press : os.presses) {
            if (!(press.at == POINT{200 + kButton.x, 300 + kButton.y})) run.push_back(press);
        }
        return run;
    }

    Page page;
    size_t pressesSeen = 0;
};

// F5 at the moment, in the target's window, once: then the run on the open
// look once it has held for the stable time, every click of it, and the box
// that says what started it.
TEST_F(RefreshStartTest, PressesF5AtTheMomentAndRunsOnceTheSlotsShowOpen) {
    refreshAt(RefreshWay::pressF5);
    ASSERT_EQ(os.keyPresses.size(), 1u);
    EXPECT_EQ(os.keyPresses[0].key, platform::kKeyF5);
    EXPECT_EQ(os.keyPresses[0].foreground, target) << "F5 reached another window";
    EXPECT_GE(os.keyPresses[0].time, k1500) << "refreshed before the moment";
    EXPECT_LE(os.keyPresses[0].time - k1500, kMs);

    const std::vector<fake::Press> run = runPresses();
    ASSERT_EQ(run.size(), 5u) << "the origin and four grid points";
    const int64_t open = *page.openedAt();
    EXPECT_GE(run.front().time - open, 100 * kMs) << "clicked before the open look held";
    EXPECT_LE(run.front().time - open, 102 * kMs);
    EXPECT_EQ(os.pointer, kHome);
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_TRUE(os.boxes[0].text.starts_with("抢班完成\r\n\r\n定时 15:00:00.000 刷新 1 次，第一个点变了 15:00:00.30"))
        << os.boxes[0].text;
    EXPECT_NE(os.boxes[0].text.find("，第一次点击 15:00:00.30"), std::string::npos) << os.boxes[0].text;
    EXPECT_EQ(os.timedStartDialogsClosed, 1);
    EXPECT_FALSE(os.keptAwake);
    EXPECT_FALSE(os.startPriorityHeld);
}

// A page that opens late is refreshed again at the interval and never
// sooner; one that never opens gets no click, and the box says until when
// it waited and how often it refreshed.
TEST_F(RefreshStartTest, RefreshesAtTheIntervalUntilOpenOrTheDeadline) {
    struct Case {
        const char* name;
        int64_t opensAfterMs;
        size_t refreshes;
        bool runs;
    };
    const Case cases[] = {
        {"open 2.5 s late", 2500, 4, true},
        {"never open", 3'600'000, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        page.opensAt = k1500 + c.opensAfterMs * kMs;
        refreshAt(RefreshWay::pressF5);
        const std::vector<int64_t> times = refreshTimes();
        ASSERT_EQ(times.size(), c.refreshes);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], kSecond) << "a refresh sooner than the interval";
        }
        ASSERT_EQ(os.boxes.size(), 1u);
        if (c.runs) {
            EXPECT_EQ(runPresses().size(), 5u);
            EXPECT_TRUE(os.boxes[0].text.starts_with("抢班完成\r\n\r\n定时 15:00:00.000 刷新 4 次，"))
                << os.boxes[0].text;
        } else {
            EXPECT_TRUE(os.presses.empty());
            EXPECT_EQ(os.boxes[0].text, "到 15:00:05.000 仍未开放，没有点击（刷新了 5 次）");
            EXPECT_EQ(os.boxes[0].kind, platform::BoxKind::warning);
        }
    }
}

// The captured button is clicked once at the moment, with the pointer put
// back; no key is pressed, and no window brought to the front.
TEST_F(RefreshStartTest, ClicksTheCapturedButtonWithThePointerPutBack) {
    refreshAt(RefreshWay::clickButton);
    EXPECT_TRUE(os.keyPresses.empty());
    EXPECT_EQ(os.foreground, os.mainWindow);
    ASSERT_EQ(refreshTimes().size(), 1u);
    EXPECT_GE(refreshTimes()[0], k1500);
    EXPECT_LE(refreshTimes()[0] - k1500, kMs);
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin).front(), kButton) << "the button first";
    EXPECT_EQ(runPresses().size(), 5u);
    EXPECT_EQ(os.pointer, kHome);
}

// At the moment the target is judged as for any run: refused with the run's
// own box, and no refresh. One that cannot be brought to the front gets no
// F5, and the box says so.
TEST_F(RefreshStartTest, NoRefreshForATargetARunWouldRefuse) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* box;
    };
    const Case cases[] = {
        {"gone", [&] { os.windows.erase(target); }, "目标窗口已经不在了，没有点击。请重新按“取坐标”。"},
        {"minimized", [&] { os.windows[target].minimized = true; },
         "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。"},
        {"not to be brought to the front", [&] { os.foregroundRefused = true; },
         "没能把目标窗口调到最前面，没有按 F5，也没有点击（刷新了 0 次）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        refreshAt(RefreshWay::pressF5, [&](TimedStartModel&) {
            c.change();
            EXPECT_TRUE(fake::watchUntilHandOver(20'000));
        });
        EXPECT_TRUE(os.keyPresses.empty());
        EXPECT_TRUE(os.presses.empty());
        ASSERT_EQ(os.boxes.size(), 1u);
        EXPECT_EQ(os.boxes[0].text, c.box);
    }
}

// Esc (the program's from 开始 on) or 取消 while it watches: no further
// refresh, no click, no box.
TEST_F(RefreshStartTest, EscapeOrCancelEndsTheLoop) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "取消");
        SetUp();
        page.opensAt = k1500 + 3600 * kSecond;
        refreshAt(RefreshWay::pressF5, [&](TimedStartModel& start) {
            while (os.now < k1500 + 1500 * kMs) ASSERT_TRUE(fake::watchLook());
            EXPECT_TRUE(start.explainLine("15:00", "0").starts_with("已刷新 2 次，正在等第一个点变"))
                << start.explainLine("15:00", "0");
            if (escape) {
                start.escapePressed();
            } else {
                start.cancel();
            }
            EXPECT_FALSE(start.waiting());
            EXPECT_FALSE(fake::watchLook()) << "the watch looks on";
        });
        EXPECT_EQ(refreshTimes().size(), 2u);
        EXPECT_TRUE(os.presses.empty());
        EXPECT_TRUE(os.boxes.empty());
        EXPECT_FALSE(os.keptAwake);
    }
}

// The choices are checked before 开始: fields out of their ranges, and a
// refresh by button with no button captured, begin nothing and say why. A
// button must lie in the target's own window.
TEST_F(RefreshStartTest, BeginsNothingWithChoicesThatCannotBe) {
    struct Case {
        const char* name;
        RefreshWay way;
        const char *interval, *deadline, *stable;
        const char* line;
    };
    const Case cases[] = {
        {"an interval past a minute", RefreshWay::pressF5, "61", "60", "100",
         "刷新间隔请填 0 到 60 秒（0 只刷新一次）"},
        {"a deadline under 5 s", RefreshWay::pressF5, "2", "4", "100", "最多等请填 5 到 600 秒"},
        {"a stable time past 3 s", RefreshWay::pressF5, "2", "60", "3001", "稳定请填 0 到 3000 毫秒"},
        {"a stable time that is no number", RefreshWay::pressF5, "2", "60", "-5", "稳定请填 0 到 3000 毫秒"},
        {"no button captured", RefreshWay::clickButton, "2", "60", "100", "请先按“取刷新按钮”取得页面上的刷新按钮"},
    };
    os.onTimedStartDialog = [&](TimedStartModel& start) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            choose(start.refresh().kept(), c.way, c.interval, c.deadline, c.stable);
            EXPECT_EQ(start.explainLine("15:00", "0"), c.line);
            EXPECT_FALSE(start.start("15:00", "0"));
            EXPECT_FALSE(start.waiting());
        }
        // Full-width digits and blanks around them, as an input method types them.
        choose(start.refresh().kept(), RefreshWay::pressF5, "　２ ", "６０", " 100");
        EXPECT_TRUE(start.refresh().problem().empty());

        // Over another program's window the pointer captures no button.
        os.pointer = {1500, 900};
        os.windowAtPoint = fake::addWindow(0x77, {1400, 800}, 300);
        start.refresh().captureButton();
        EXPECT_EQ(start.refresh().buttonLine(), "请在 3 秒内把鼠标放到刷新按钮上，还有 2.9 秒");
        os.now += 3 * kSecond;
        start.tick();
        EXPECT_EQ(start.refresh().buttonLine(), "鼠标下不是目标窗口，没有取到刷新按钮：它须在目标窗口里");
        choose(start.refresh().kept(), RefreshWay::clickButton);
        EXPECT_FALSE(start.start("15:00", "0"));
    };
    startTimedRun(context);
    EXPECT_TRUE(fake::callsOf({"pressKey"}).empty());
}

// While it waits, the marks leave the watched cell alone and mark the
// button in a colour of their own; the dialog moves clear of the run's
// points, the cell and the button.
TEST_F(RefreshStartTest, TheMarksAndTheDialogLeaveTheCellAndTheButtonClear) {
    os.onTimedStartDialog = [&](TimedStartModel& start) {
        captureTheButton(start);
        choose(start.refresh().kept(), RefreshWay::clickButton);
        ASSERT_TRUE(start.start("15:00", "0"));
        ASSERT_TRUE(os.runMarks.has_value());
        EXPECT_EQ(os.runMarks->keptClear, std::optional<RECT>(kCell));
        EXPECT_EQ(os.runMarks->refreshButton, std::optional<POINT>(POINT{800, 310}));
        const std::vector<POINT>& clear = os.timedStartDialogClearOf;
        for (const POINT p :
             {POINT{200, 300}, kFirstPoint, POINT{250, 352}, POINT{221, 335}, POINT{239, 345}, POINT{800, 310}}) {
            EXPECT_NE(std::find(clear.begin(), clear.end(), p), clear.end()) << p.x << ", " << p.y;
        }
        start.cancel();
    };
    startTimedRun(context);
}

// A menu or a drag of the dialog holds the mouse when the page opens: the
// run is left to the window's thread, made once the dialog has gone.
TEST_F(RefreshStartTest, AMenuOfTheDialogLeavesTheRunToTheWindow) {
    refreshAt(RefreshWay::pressF5, [&](TimedStartModel& start) {
        start.refresh().setMouseHeld(true);
        EXPECT_TRUE(fake::watchUntilHandOver(20'000));
        EXPECT_TRUE(os.presses.empty()) << "clicked while the menu held the mouse";
    });
    EXPECT_EQ(runPresses().size(), 5u);
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_TRUE(os.boxes[0].text.starts_with("抢班完成")) << os.boxes[0].text;
}

}  // namespace
