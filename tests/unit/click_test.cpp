#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/grid_click.h"
#include "grid_fixture.h"
#include "pointer/click.h"

namespace {

constexpr uint32_t kRightClick = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;

using ClickTest = GridRunTest;

// The press and release at the point, then the move back, in one injection:
// nothing the system does in between can move the pointer off the point
// before the press, nor let a press land after the move back.
TEST_F(ClickTest, OneClickIsOneInjectionCarryingThePressAndTheMoveBack) {
    ClickRun run;
    EXPECT_TRUE(run.click(target, 10, 20));
    run.finish();
    EXPECT_EQ(fake::callsOf({"sendMouseInput"}),
              (std::vector<std::string>{
                  "sendMouseInput (210,320) move|absolute|virtualdesk|leftdown|leftup; "
                  "(1000,700) move|absolute|virtualdesk",
              }));
    EXPECT_EQ(run.end(), ClickRun::End::completed);
    EXPECT_EQ(run.clicksMade(), 1);
    ASSERT_EQ(os.inputBatches.size(), 1u);
    ASSERT_EQ(os.inputBatches[0].size(), 2u);
    EXPECT_EQ(os.inputBatches[0][0].flags, kAbsoluteMove | kLeftClick);
    EXPECT_EQ(os.inputBatches[0][1].flags, kAbsoluteMove);
    EXPECT_EQ(pressPoints(), (std::vector<POINT>{{210, 320}}));
    // Home inside the injection, and set there directly once the run is
    // over, from a pixel aside: a last move that always changes the position.
    EXPECT_EQ(fake::callsOf({"setCursorPos"}),
              (std::vector<std::string>{"setCursorPos (1001,700)", "setCursorPos (1000,700)"}));
    EXPECT_EQ(os.pointer, kHome);
}

TEST_F(ClickTest, SwappedButtonsClickWithTheRightPhysicalButton) {
    os.buttonsSwapped = true;
    ClickRun().click(target, 1, 2);
    ASSERT_EQ(os.presses.size(), 1u);
    EXPECT_EQ(os.presses[0].buttons, kRightClick);
    EXPECT_EQ(os.inputBatches[0][0].flags, kAbsoluteMove | kRightClick);
}

TEST_F(ClickTest, ClickLandsOnItsPoint) {
    struct Case {
        const char* name;
        platform::Desktop desktop;
        HWND window;
        POINT offset;
        POINT lands;  // screen point; {0, 0} when no monitor shows it and nothing is clicked
        bool clicked = true;
    };
    const Case cases[] = {
        {"no window: screen point", {0, 0, 1920, 1080}, nullptr, {640, 480}, {640, 480}},
        {"client point", {0, 0, 1920, 1080}, fake::handle(0x30), {10, 20}, {210, 320}},
        {"negative offsets", {0, 0, 1920, 1080}, fake::handle(0x30), {-150, -40}, {50, 260}},
        {"window gone: offsets taken as screen point", {0, 0, 1920, 1080}, fake::handle(0x99), {100, 40}, {100, 40}},
        {"last pixel of the desktop", {0, 0, 1920, 1080}, nullptr, {1919, 1079}, {1919, 1079}},
        {"display left of and above the primary one", {-2560, -400, 4480, 1480}, nullptr, {-2560, -400}, {-2560, -400}},
        // The system would click the edge pixel nearest to it instead.
        {"off the desktop: no click", {0, 0, 1920, 1080}, fake::handle(0x30), {-500, 2000}, {}, false},
        {"one past the last pixel: no click", {0, 0, 1920, 1080}, nullptr, {1920, 1079}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        fake::addWindow(0x30, kTargetOrigin);
        os.desktop = c.desktop;
        os.monitors = {
            {c.desktop.left, c.desktop.top, c.desktop.left + c.desktop.width, c.desktop.top + c.desktop.height}};
        os.pointer = {5, 6};
        ClickRun run;
        EXPECT_TRUE(run.click(c.window, c.offset.x, c.offset.y));
        EXPECT_EQ(pressPoints(), c.clicked ? std::vector<POINT>{c.lands} : std::vector<POINT>{});
        EXPECT_EQ(os.inputBatches.size(), c.clicked ? 1u : 0u);
        EXPECT_EQ(run.pointsSkipped(), c.clicked ? 0 : 1);
        EXPECT_EQ(os.pointer, (POINT{5, 6}));
    }
}

TEST_F(ClickTest, MoveCursorToPlacesThePointerAtTheClientPoint) {
    moveCursorTo(target, -5, 7);
    EXPECT_EQ(os.pointer, (POINT{195, 307}));
    moveCursorTo(nullptr, 33, 44);
    EXPECT_EQ(os.pointer, (POINT{33, 44}));
    EXPECT_EQ(fake::callsOf({"setCursorPos"}),
              (std::vector<std::string>{"setCursorPos (195,307)", "setCursorPos (33,44)"}));
}

TEST_F(ClickTest, RunClicksTheOriginThenColumnByColumn) {
    setGrid(target, {100, 250}, {40, 73, 106});
    // The user moves the mouse during the run: the clicks still come back to
    // where the pointer was when the run began.
    os.cursorReadings = {kHome, {1, 1}, {2, 2}};
    clickGrid(context);
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin),
              (std::vector<POINT>{{0, 0}, {100, 40}, {100, 73}, {100, 106}, {250, 40}, {250, 73}, {250, 106}}));
    for (const fake::Press& press : os.presses) EXPECT_EQ(press.buttons, kLeftClick);

    EXPECT_EQ(fake::callsOf({"getCursorPos"}).size(), 1u);
    // The target looked up for every click, and once after them for where
    // the run clicked, the points the pointer must not be left on.
    EXPECT_EQ(fake::callsOf({"clientToScreen"}).size(), 8u);
    EXPECT_EQ(fake::callsOf({"escapeKeyDown"}), std::vector<std::string>(7, "escapeKeyDown -> no"));
    // The pointer travels home inside every injection; it is set there
    // directly once, from a pixel aside, when the run is over.
    EXPECT_EQ(fake::callsOf({"setCursorPos"}),
              (std::vector<std::string>{"setCursorPos (1001,700)", "setCursorPos (1000,700)"}));
    ASSERT_EQ(os.inputBatches.size(), 7u);
    for (const auto& batch : os.inputBatches) {
        ASSERT_EQ(batch.size(), 2u);
        EXPECT_EQ(batch[1], os.inputBatches[0][1]);  // the same move home every time
    }
    EXPECT_EQ(os.pointer, kHome);
    expectOnlyBox("抢班完成", platform::BoxKind::information);
    EXPECT_EQ(os.boxes[0].pointer, kHome) << "the pointer was not home while the box was open";
}

TEST_F(ClickTest, RunOfOneByOneClicksTheClientOriginAndTheCapturedOrigin) {
    setGrid(target, {15}, {25});
    std::vector<bool> hotkeyAtEachClick;  // whether Esc was the run's hotkey at each injection
    os.onSendInput = [&] { hotkeyAtEachClick.push_back(os.hotkeyRegistered); };
    os.calls.clear();
    clickGrid(context);

    // The client origin, then the captured point, each one injection that
    // carries its press and its move back home.
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin), (std::vector<POINT>{{0, 0}, {15, 25}}));
    const std::string home = "; (1000,700) move|absolute|virtualdesk";
    EXPECT_EQ(fake::callsOf({"sendMouseInput"}),
              (std::vector<std::string>{"sendMouseInput (200,300) move|absolute|virtualdesk|leftdown|leftup" + home,
                                        "sendMouseInput (215,325) move|absolute|virtualdesk|leftdown|leftup" + home}));
    // Esc looked at before each click, and the run's own key while it clicked.
    EXPECT_EQ(fake::callsOf({"escapeKeyDown"}).size(), 2u);
    EXPECT_EQ(fake::callsOf({"hotkeyMessageWaiting"}).size(), 2u);
    EXPECT_EQ(hotkeyAtEachClick, (std::vector<bool>{true, true}));
    // Nothing but the clicks: no allocation, no messages, no waiting.
    EXPECT_TRUE(fake::callsOf({"allocate", "release", "processPendingMessages", "getTickCount", "sleep", "sleepUntil"})
                    .empty());
    // Home and Esc given back before the box, the presses it brought discarded.
    EXPECT_EQ(os.pointer, kHome);
    expectOnlyBox("抢班完成", platform::BoxKind::information);
    EXPECT_EQ(os.boxes[0].pointer, kHome);
    EXPECT_FALSE(os.boxes[0].hotkeyRegistered);
    EXPECT_EQ(fake::callsOf({"discardHotkeyMessages"}).size(), 1u);
}

TEST_F(ClickTest, RunBeforeAnyCaptureClicksTheScreenOriginOnce) {
    clickGrid(context);
    EXPECT_EQ(pressPoints(), (std::vector<POINT>{{0, 0}}));
    EXPECT_TRUE(fake::callsOf({"clientToScreen"}).empty());
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text, "抢班完成");
}

// A window that goes during a run: its client origin cannot be read, and the
// rest of the run's clicks take the offsets as screen points. (A run whose
// target has gone before it begins clicks nothing: honest_run_test.)
TEST_F(ClickTest, AClickOnAWindowThatIsGoneTakesTheOffsetsOnTheScreen) {
    ClickRun run;
    EXPECT_TRUE(run.click(target, 10, 20));
    os.windows.erase(target);
    EXPECT_TRUE(run.click(target, 100, 40));
    EXPECT_EQ(pressPoints(), (std::vector<POINT>{{210, 320}, {100, 40}}));
}

TEST_F(ClickTest, RunFollowsATargetThatMovesBetweenClicks) {
    setGrid(target, {10, 20}, {5});
    os.onSendInput = [&] {
        fake::Window& moved = os.windows[target];
        moved.clientOrigin = {moved.clientOrigin.x + 7, moved.clientOrigin.y + 3};
    };
    clickGrid(context);
    EXPECT_EQ(pressPoints(), (std::vector<POINT>{{200, 300}, {217, 308}, {234, 311}}));

    // And the next run starts from where the window is now.
    os.presses.clear();
    os.onSendInput = nullptr;
    os.windows[target].clientOrigin = {800, 40};
    clickGrid(context);
    EXPECT_EQ(pressPoints(), (std::vector<POINT>{{800, 40}, {810, 45}, {820, 45}}));
}

}  // namespace
