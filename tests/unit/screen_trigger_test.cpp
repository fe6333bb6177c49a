// The screen trigger: its dialog's lines, the watch that 开始 begins and 取消
// ends, and the run it starts on the read that completes the change of the
// first slot, and never on a hover, a covering window or a moved target; the
// priority raised for the watch and put back right after the first click;
// and where the dialog goes so that it covers none of the run's points.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialog_placement.h"
#include "commands/screen_trigger.h"
#include "grid_fixture.h"
#include "program/start_program.h"
#include "start/screen_trigger_model.h"

namespace {

using fake::kMs;
using fake::kSecond;

constexpr uint32_t kGrey = 0xC8C8C8;
constexpr uint32_t kGreen = 0x30C040;
// The first grid point, (30, 40) of the target's client area at (200, 300).
constexpr POINT kFirstPoint{230, 340};

class ScreenTriggerTest : public GridRunTest {
protected:
    void SetUp() override {
        GridRunTest::SetUp();
        setGrid(target, {30, 180}, {40, 73});
        gridState.origin = {30, 40};
        os.windowAtPoint = target;
        slotColour = kGrey;
        // The slot: a 21 x 21 square around the first point, the rest white.
        os.screen = [this](POINT p) {
            return std::abs(p.x - slot.x) <= 10 && std::abs(p.y - slot.y) <= 10 ? slotColour : 0xFFFFFFu;
        };
    }

    // Opens the dialog, presses 开始, then `meanwhile`.
    void watch(std::function<void(ScreenTriggerModel&)> meanwhile) {
        os.onScreenTriggerDialog = [=](ScreenTriggerModel& model) {
            EXPECT_TRUE(model.start());
            if (meanwhile) meanwhile(model);
        };
        startScreenTriggeredRun(context);
    }

    // The watch's looks for `ms` of the true time, or until the hand-over;
    // whether it came.
    bool looksFor(int64_t ms) {
        const int64_t end = os.now + ms * kMs;
        while (os.now < end) {
            if (!fake::watchLook()) return os.watchLook == nullptr && !fake::callsOf({"watch"}).empty();
        }
        return false;
    }

    POINT slot = kFirstPoint;
    uint32_t slotColour = kGrey;
};

TEST_F(ScreenTriggerTest, BeforeTheFirstCaptureSaysSoAndOpensNothing) {
    gridState = GridState{};
    initGridState();
    startScreenTriggeredRun(context);
    EXPECT_EQ(onlyBoxText(), "请先按“取坐标”取得目标窗口，再变色点击。");
    EXPECT_TRUE(fake::callsOf({"runScreenTriggerDialog"}).empty());
}

TEST_F(ScreenTriggerTest, StartUpWiresCtrlG) {
    os.onMessageLoop = [&] {
        os.onScreenTriggerDialog = [](ScreenTriggerModel&) {};
        fake::pressScreenTriggerKey();
    };
    EXPECT_EQ(startProgram(), 0);
    EXPECT_EQ(fake::callsOf({"runScreenTriggerDialog"}).size(), 1u);
}

TEST_F(ScreenTriggerTest, TheDialogSaysWhatItWatchesItsColourAndWhatToDo) {
    os.onScreenTriggerDialog = [&](ScreenTriggerModel& model) {
        EXPECT_EQ(model.watchLine(), "第一个点 (30, 40) 一变色就开始点击");
        EXPECT_EQ(model.colourLine(model.presentColour()), "现在的颜色 #C8C8C8");
        EXPECT_EQ(model.stateLine(), "按“开始”后看住第一个点；请把鼠标移开这个点");
        os.screenUnreadable = true;
        EXPECT_EQ(model.colourLine(model.presentColour()), "现在的颜色 -");
    };
    startScreenTriggeredRun(context);
}

TEST_F(ScreenTriggerTest, WhileWatchingTheLineCountsTheTimeAndWarnsWithoutEndingTheWatch) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* warning;
    };
    const Case cases[] = {
        {"nothing wrong", [] {}, nullptr},
        {"the pointer on the first point",
         [&] {
             os.pointer = {250, 350};
         },
         "鼠标在第一个点上，移开后才开始看"},
        {"another window over it",
         [&] {
             os.windowAtPoint = fake::addWindow(0x77, {0, 0}, 300);
         },
         "第一个点被别的窗口挡住了"},
        {"the target gone", [&] { os.windows.erase(target); }, "目标窗口已经不在了"},
        {"the target minimized", [&] { os.windows[target].minimized = true; }, "目标窗口已最小化，请还原"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        watch([&](ScreenTriggerModel& model) {
            c.change();
            os.now += 62'300 * kMs;
            model.tick();
            const std::string line = "正在看住第一个点，已等 1 分 02.3 秒";
            EXPECT_EQ(model.stateLine(), c.warning ? line + "\r\n" + c.warning : line);
            EXPECT_TRUE(model.watching());
            model.cancel();
        });
    }
}

// A first point that keeps changing so much that no baseline of it could
// see the slot change (here the left and the right of the square flicker in
// turn): the dialog says so, and the watch goes on, to fire once it settles.
TEST_F(ScreenTriggerTest, AFirstPointThatKeepsChangingIsSaidAndWatchedOnceItSettles) {
    bool flickering = true;
    os.screen = [&](POINT p) {
        if (std::abs(p.x - slot.x) > 10 || std::abs(p.y - slot.y) > 10) return 0xFFFFFFu;
        const bool left = p.x < slot.x, lit = os.screenReads % 3 == 1 ? left : os.screenReads % 3 == 2 && !left;
        return flickering && lit ? 0x202020u : slotColour;
    };
    watch([&](ScreenTriggerModel& model) {
        EXPECT_FALSE(looksFor(1500));
        EXPECT_TRUE(model.stateLine().ends_with("\r\n第一个点一直在变，等它稳定后才开始看")) << model.stateLine();
        flickering = false;
        EXPECT_FALSE(looksFor(500));
        EXPECT_EQ(model.stateLine().find("\r\n"), std::string::npos) << model.stateLine();
        slotColour = kGreen;
        EXPECT_TRUE(fake::watchUntilHandOver(10));
    });
    EXPECT_EQ(os.presses.size(), 5u);
}

// 开始 keeps the system awake, raises the priority and marks the run's
// points, none inside the watched square; 取消 undoes all of it, with no click.
TEST_F(ScreenTriggerTest, CancellingEndsTheWatchAndUndoesWhatItBegan) {
    watch([&](ScreenTriggerModel& model) {
        EXPECT_TRUE(os.keptAwake);
        EXPECT_TRUE(os.startPriorityHeld);
        ASSERT_TRUE(os.runMarks.has_value());
        EXPECT_EQ(os.runMarks->keptClear, std::optional<RECT>(RECT{226, 336, 235, 345}));
        EXPECT_NE(os.watchLook, nullptr);
        EXPECT_FALSE(looksFor(500));
        model.cancel();
        EXPECT_FALSE(model.watching());
    });
    EXPECT_FALSE(os.keptAwake);
    EXPECT_FALSE(os.startPriorityHeld);
    EXPECT_FALSE(os.runMarks.has_value());
    EXPECT_EQ(os.watchLook, nullptr);
    EXPECT_TRUE(os.presses.empty());
    EXPECT_TRUE(os.boxes.empty());
}

TEST_F(ScreenTriggerTest, AWatchThatCannotBeginSaysSo) {
    os.watchRefused = true;
    os.onScreenTriggerDialog = [&](ScreenTriggerModel& model) {
        EXPECT_FALSE(model.start());
        EXPECT_FALSE(model.watching());
        EXPECT_EQ(model.stateLine(), "无法开始看住第一个点，请重试");
    };
    startScreenTriggeredRun(context);
    EXPECT_FALSE(os.keptAwake);
    EXPECT_FALSE(os.startPriorityHeld);
    EXPECT_FALSE(os.runMarks.has_value());
}

// Grey for half a second, then green: the first read of green is not enough,
// the second is, and the run starts on it, the dialog still up (it covers
// no point), its box once the dialog has gone.
TEST_F(ScreenTriggerTest, TheRunStartsOnTheReadThatCompletesTheChangeAndNotBefore) {
    watch([&](ScreenTriggerModel&) {
        EXPECT_FALSE(looksFor(500));
        slotColour = kGreen;
        ASSERT_TRUE(fake::watchLook()) << "handed over on the first read of the change";
        EXPECT_TRUE(os.presses.empty());
        EXPECT_FALSE(fake::watchLook()) << "no hand-over on the second";
    });
    EXPECT_EQ(os.screenTriggerDialogsClosed, 1);
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin),
              (std::vector<POINT>{{0, 0}, {30, 40}, {30, 73}, {180, 40}, {180, 73}}));
    EXPECT_EQ(os.pointer, kHome);
    ASSERT_EQ(os.boxes.size(), 1u);
    const std::string& text = os.boxes[0].text;
    // 变色 14:59:00.5xx，第一次点击 14:59:00.5xx: the change seen, then the first
    // click at most a millisecond later on the fake's clock.
    const std::string head = "抢班完成\r\n\r\n变色 ", between = "，第一次点击 ";
    ASSERT_EQ(text.size(), head.size() + 12 + between.size() + 12) << text;
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(head.size() + 12, between.size()), between);
    const auto msOfDay = [](const std::string& t) {
        return ((std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2))) * 60 + std::stoi(t.substr(6, 2))) * 1000 +
               std::stoi(t.substr(9, 3));
    };
    const std::string seen = text.substr(head.size(), 12), clicked = text.substr(text.size() - 12);
    EXPECT_EQ(seen.substr(0, 8), "14:59:00") << seen;
    EXPECT_GE(msOfDay(clicked) - msOfDay(seen), 0) << text;
    EXPECT_LE(msOfDay(clicked) - msOfDay(seen), 1) << text;
    EXPECT_FALSE(os.keptAwake);
    EXPECT_FALSE(os.runMarks.has_value());
}

// Where each read of the screen waits for the compositor's next frame,
// about 17 ms at 60 Hz, a second read to confirm the change would cost a
// frame: a plain change runs on the first read that shows it. The looks come
// one after the other, none waiting after a read that took its time.
TEST_F(ScreenTriggerTest, WhereReadsWaitForAFrameAPlainChangeRunsOnTheFirstReadThatShowsIt) {
    os.screenReadTakes = 167 * kMs / 10;
    watch([&](ScreenTriggerModel&) {
        EXPECT_FALSE(looksFor(500));
        const int readsBefore = os.screenReads;
        const int64_t before = os.now;
        slotColour = kGreen;
        EXPECT_FALSE(fake::watchLook()) << "handed over on the first read of the change";
        EXPECT_EQ(os.screenReads, readsBefore + 1);
        EXPECT_LE(os.now - before, 20 * kMs) << "more than a frame";
    });
    EXPECT_EQ(os.presses.size(), 5u);
}

// The priority goes back right after the first click's injection: a run of
// thousands of clicks must not starve the target.
TEST_F(ScreenTriggerTest, ThePriorityRaisedForTheWatchGoesBackRightAfterTheFirstClick) {
    std::vector<bool> heldAtEachInjection;
    watch([&](ScreenTriggerModel&) {
        os.onSendInput = [&] { heldAtEachInjection.push_back(os.startPriorityHeld); };
        EXPECT_FALSE(looksFor(500));
        slotColour = kGreen;
        fake::watchUntilHandOver(10);
    });
    // The first click goes in alone at the raised priority; its move back and every click after it do not.
    ASSERT_GE(heldAtEachInjection.size(), 3u);
    EXPECT_EQ(std::vector<bool>(heldAtEachInjection.begin(), heldAtEachInjection.begin() + 3),
              (std::vector<bool>{true, false, false}));
    const auto calls = fake::callsOf({"holdStartPriority", "sendMouseInput"});
    const auto firstClick = std::find_if(
        calls.begin(), calls.end(), [](const std::string& call) { return call.find("leftdown") != std::string::npos; });
    ASSERT_NE(firstClick, calls.end());
    ASSERT_NE(firstClick + 1, calls.end());
    EXPECT_EQ(*(firstClick + 1), "holdStartPriority off");
    EXPECT_EQ(std::count(calls.begin(), firstClick, "holdStartPriority on"), 1);
}

// Reads that say nothing about the slot: the pointer in its cell (it may
// light up under it), another window over the point, the target moved. No
// run on them, and once they stop the square is taken anew.
TEST_F(ScreenTriggerTest, NoRunOnAHoverACoveringWindowOrAMovedTarget) {
    struct Case {
        const char* name;
        std::function<void()> begin, end;
    };
    const HWND other = fake::handle(0x77);
    const Case cases[] = {
        {"the pointer on the slot, which lights up",
         [&] {
             os.pointer = {235, 345};
             slotColour = 0xE8E8FF;
         },
         [&] {
             os.pointer = kHome;
             slotColour = kGrey;
         }},
        {"a window passing over the point",
         [&] {
             fake::addWindow(0x77, {0, 0}, 300);
             os.windowAtPoint = other;
             slotColour = 0x202020;
         },
         [&] {
             os.windowAtPoint = target;
             slotColour = kGrey;
         }},
        {"the target moved onto other pixels",
         [&] {
             os.windows[target].clientOrigin = {260, 300};
         },
         [&] { os.windows[target].clientOrigin = kTargetOrigin; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        watch([&](ScreenTriggerModel& model) {
            EXPECT_FALSE(looksFor(500));
            c.begin();
            EXPECT_FALSE(looksFor(1000)) << "a run while it lasted";
            c.end();
            EXPECT_FALSE(looksFor(1000)) << "a run as it ended";
            slotColour = kGreen;
            EXPECT_TRUE(fake::watchUntilHandOver(10)) << "no run on the change after it";
            EXPECT_FALSE(model.watching());
        });
        EXPECT_EQ(os.presses.size(), 5u);
    }
}

// The pointer is asked where it is only every 10 ms: one that passed through
// the cell in between lit the slot up all the same. Where it has been is in
// the system's record of its path. (Under Wine it may even be read back, for
// a moment, where it was before: the path still shows where it went.)
TEST_F(ScreenTriggerTest, NoRunOnTheHoverOfAPointerThatPassedThroughTheCellBetweenAsks) {
    watch([&](ScreenTriggerModel& model) {
        EXPECT_FALSE(looksFor(500));
        os.pointerPath = {{kHome, os.now - 1 * kMs}, {{235, 345}, os.now - 4 * kMs}, {kHome, os.now - 900 * kMs}};
        slotColour = 0xE8E8FF;  // the hover, fading over 200 ms
        EXPECT_FALSE(looksFor(200)) << "a run on the hover";
        slotColour = kGrey;
        EXPECT_FALSE(looksFor(1000)) << "a run as it went";
        slotColour = kGreen;
        EXPECT_TRUE(fake::watchUntilHandOver(10)) << "no run on the change after it";
        EXPECT_FALSE(model.watching());
    });
    EXPECT_EQ(os.presses.size(), 5u);
}

// Made on the watch's thread, the run stops before its next click when Esc
// is pressed (the window's thread sees the hotkey) or 取消 is clicked, and
// its box says how far it got.
TEST_F(ScreenTriggerTest, EscOrCancelDuringARunOnTheWatchsThreadStopsIt) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "取消" : "Esc");
        SetUp();
        watch([&](ScreenTriggerModel& model) {
            EXPECT_FALSE(looksFor(500));
            os.onSendInput = [&] {
                if (os.presses.size() != 2) return;
                // The window's thread, while the watch's clicks.
                if (cancel) {
                    model.cancel();
                } else {
                    services.escapePressed();
                }
            };
            slotColour = kGreen;
            fake::watchUntilHandOver(10);
        });
        EXPECT_EQ(os.presses.size(), 2u);
        ASSERT_EQ(os.boxes.size(), 1u);
        EXPECT_EQ(os.boxes[0].text, "已停止：点击了 2 次，共 5 次");
    }
}

// A menu or a drag of the dialog holds the mouse: the run waits for its loop
// to end, then starts at once.
TEST_F(ScreenTriggerTest, AChangeSeenWhileAMenuIsOpenRunsOnceTheMenuHasGone) {
    watch([&](ScreenTriggerModel&) {
        EXPECT_FALSE(looksFor(500));
        fake::openMenuOrDrag();
        slotColour = kGreen;
        EXPECT_TRUE(fake::watchUntilHandOver(10));
        EXPECT_TRUE(os.presses.empty());
        fake::endMenuOrDrag();
        EXPECT_EQ(os.presses.size(), 5u);
    });
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text.substr(0, 12), "抢班完成");
}

// The run is made ready at 开始 and on the dialog's ticks; at the change it
// only asks whether the target is still the window its verdict was made for
// (its process and thread) and not minimized, and clicks. So a target whose
// handle another program's window took, or that was minimized, since the
// last tick gets no click, and the box says why; a window that took the
// target's handle in the same thread is told apart by its class, at the next
// tick. (A target that has gone shows no change: its slot cannot be read.)
TEST_F(ScreenTriggerTest, ATargetThatChangedSinceTheLastTickGetsNoClickAndTheBoxSaysWhy) {
    const std::string gone = "目标窗口已经不在了，没有点击。请重新按“取坐标”。";
    const std::string minimized = "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";
    struct Case {
        const char* name;
        std::function<void(ScreenTriggerModel&)> change;
        std::string box;
    };
    const Case cases[] = {
        {"its handle another program's window's", [&](ScreenTriggerModel&) { os.windows[target].processId = 300; },
         gone},
        {"its handle another thread's window's", [&](ScreenTriggerModel&) { os.windows[target].threadId = 301; }, gone},
        {"minimized", [&](ScreenTriggerModel&) { os.windows[target].minimized = true; }, minimized},
        {"its handle a window of the same thread, and a tick since",
         [&](ScreenTriggerModel& model) {
             os.windows[target].className = "Other";
             model.tick();
         },
         gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        watch([&](ScreenTriggerModel& model) {
            EXPECT_FALSE(looksFor(500));
            slotColour = kGreen;
            c.change(model);
            EXPECT_TRUE(fake::watchUntilHandOver(10));
        });
        EXPECT_TRUE(os.presses.empty());
        expectOnlyBox(c.box, platform::BoxKind::warning);
        EXPECT_FALSE(os.startPriorityHeld);
    }
}

// Made ready at 开始 itself, not at the first tick: a change seen before any
// tick gets the whole run, exact.
TEST_F(ScreenTriggerTest, AChangeSeenBeforeTheFirstTickGetsAPreparedExactRun) {
    watch([&](ScreenTriggerModel&) {
        EXPECT_FALSE(looksFor(300));
        slotColour = kGreen;
        EXPECT_TRUE(fake::watchUntilHandOver(10));
    });
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin),
              (std::vector<POINT>{{0, 0}, {30, 40}, {30, 73}, {180, 40}, {180, 73}}));
    EXPECT_EQ(os.boxes.size(), 1u);
}

TEST(DialogPlacementTest, TheDialogGoesWhereItCoversNoneOfTheRunsPoints) {
    // A 3 x 2 grid from (400, 300), 150 apart and 40 down, and the client origin.
    const std::vector<POINT> points{{380, 280}, {400, 300}, {400, 340}, {550, 300}, {550, 340}, {700, 300}, {700, 340}};
    const RECT screen{0, 0, 1280, 984}, shortScreen{0, 0, 1280, 500};
    struct Case {
        const char* name;
        POINT preferred;
        int32_t width, height;
        RECT work;
        std::optional<POINT> placed;
    };
    const Case cases[] = {
        {"where it is, clear already", {100, 600}, 340, 200, screen, POINT{100, 600}},
        {"over the grid: just below it", {450, 250}, 340, 200, screen, POINT{450, 341}},
        {"below does not fit: just above", {450, 300}, 340, 200, shortScreen, POINT{450, 80}},
        {"too tall for below or above: beside it", {450, 700}, 340, 700, screen, POINT{701, 284}},
        {"kept inside the work area", {1100, 320}, 340, 200, screen, POINT{940, 320}},
        {"nowhere clear", {0, 0}, 1280, 984, screen, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<POINT> placed = placeClearOf(points, c.width, c.height, c.preferred, c.work);
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (!placed) continue;
        EXPECT_EQ(*placed, *c.placed);
        const RECT rect{placed->x, placed->y, placed->x + c.width, placed->y + c.height};
        EXPECT_FALSE(coversAny(rect, points));
        EXPECT_TRUE(rect.left >= c.work.left && rect.top >= c.work.top && rect.right <= c.work.right &&
                    rect.bottom <= c.work.bottom);
    }
}

}  // namespace
