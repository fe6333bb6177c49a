// Runs that click only what can be clicked: a target that would drop every
// click, that is minimized, or that has gone (its handle perhaps another
// window's by now), gets none; points no monitor shows are skipped;
// and Esc is the run's own key while it lasts. None of these ever ends in
// "抢班完成".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/grid_click.h"
#include "grid_fixture.h"

namespace {

using HonestRunTest = GridRunTest;

constexpr auto kRead = platform::IntegrityLevel::Reading::read;

const std::string kAdministratorText =
    "目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击，所以没有点击。请以管理员身份运行 Vostrel。";
const std::string kMinimizedText = "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";
const std::string kGoneText = "目标窗口已经不在了，没有点击。请重新按“取坐标”。";

TEST_F(HonestRunTest, ATargetThatCannotTakeClicksGetsNoneAndTheBoxSaysWhy) {
    struct Case {
        const char* name;
        std::optional<platform::IntegrityLevel> targetProcess;  // nothing: no such process
        bool minimized;
        HWND window;                 // the captured target
        const char* refusal;         // the warning, or nullptr when the run clicks
        std::vector<POINT> presses;  // screen points
        // What has become of the captured window since the capture.
        std::function<void(fake::Window&)> since = [](fake::Window&) {};
    };
    const platform::IntegrityLevel high{kRead, 0x3000}, same{kRead, 0x2000}, low{kRead, 0x1000};
    const platform::IntegrityLevel unreadable{platform::IntegrityLevel::Reading::unreadable, 0};
    const POINT origin = kTargetOrigin;
    const std::vector<POINT> clicked{origin, {origin.x + 10, origin.y + 5}};
    const Case cases[] = {
        {"higher integrity level", high, false, fake::handle(0x30), kAdministratorText.c_str(), {}},
        {"token cannot be read", unreadable, false, fake::handle(0x30), kAdministratorText.c_str(), {}},
        {"administrator's and minimized: the rights first",
         high,
         true,
         fake::handle(0x30),
         kAdministratorText.c_str(),
         {}},
        {"minimized top-level window", same, true, fake::handle(0x30), kMinimizedText.c_str(), {}},
        {"same level", same, false, fake::handle(0x30), nullptr, clicked},
        {"lower level", low, false, fake::handle(0x30), nullptr, clicked},
        {"no target: offsets on the screen", same, false, nullptr, nullptr, {{0, 0}, {10, 5}}},
        // Its offsets would be clicked on the bare screen, or on the window
        // that got its handle: neither is the one captured.
        {"target gone", std::nullopt, false, fake::handle(0x99), kGoneText.c_str(), {}},
        {"its handle now another process's",
         same,
         false,
         fake::handle(0x30),
         kGoneText.c_str(),
         {},
         [](fake::Window& w) { w.processId = 201; }},
        {"its handle now another thread's",
         same,
         false,
         fake::handle(0x30),
         kGoneText.c_str(),
         {},
         [](fake::Window& w) { w.threadId = 301; }},
        {"its handle now another class's",
         same,
         false,
         fake::handle(0x30),
         kGoneText.c_str(),
         {},
         [](fake::Window& w) { w.className = "SomethingElse"; }},
        {"gone and minimized: gone first",
         same,
         true,
         fake::handle(0x30),
         kGoneText.c_str(),
         {},
         [](fake::Window& w) { w.className = "SomethingElse"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        os.pointer = kHome;
        os.processes[os.ownProcessId] = same;
        fake::addWindow(0x30, kTargetOrigin, fake::kOtherProcess);
        os.windows[fake::handle(0x30)].minimized = c.minimized;
        if (c.targetProcess) os.processes[fake::kOtherProcess] = *c.targetProcess;
        setGrid(c.window, {10}, {5});
        if (os.windows.count(fake::handle(0x30)) != 0) c.since(os.windows[fake::handle(0x30)]);
        clickGrid(context);

        EXPECT_EQ(pressPoints(), c.presses);
        if (c.refusal != nullptr) {
            expectOnlyBox(c.refusal, platform::BoxKind::warning);
            // Nothing of a run at all: the pointer never moved, Esc never taken.
            EXPECT_TRUE(os.inputBatches.empty());
            EXPECT_TRUE(fake::callsOf({"setCursorPos", "registerEscapeHotkey"}).empty());
        } else {
            expectOnlyBox("抢班完成", platform::BoxKind::information);
        }
        EXPECT_EQ(os.pointer, kHome);
    }
}

TEST_F(HonestRunTest, AfterRestoringTheTargetTheNextRunClicksIt) {
    setGrid(target, {10}, {5});
    os.windows[target].minimized = true;
    clickGrid(context);
    EXPECT_TRUE(os.presses.empty());
    os.windows[target].minimized = false;
    os.boxes.clear();
    clickGrid(context);
    EXPECT_EQ(fake::pressesRelativeTo(kTargetOrigin), (std::vector<POINT>{{0, 0}, {10, 5}}));
    expectOnlyBox("抢班完成", platform::BoxKind::information);
}

// Points that no monitor shows are not clicked: the system would click the
// nearest edge pixel instead. The run goes on with the next point, in order.
TEST_F(HonestRunTest, PointsOffEveryMonitorAreSkippedAndCounted) {
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        platform::Desktop desktop;
        POINT targetOrigin;
        std::vector<int32_t> xs, ys;
        std::vector<POINT> presses;  // relative to the target's client origin
        const char* box;
        platform::BoxKind kind;
    };
    const Case cases[] = {
        {"all on the screen",
         {{0, 0, 1280, 1024}},
         {0, 0, 1280, 1024},
         {900, 100},
         {100, 250},
         {40},
         {{0, 0}, {100, 40}, {250, 40}},
         "抢班完成",
         platform::BoxKind::information},
        // Columns at x = 1000, 1150, 1300, 1450 of a screen 1280 wide: the last two are off it.
        {"past the right edge",
         {{0, 0, 1280, 1024}},
         {0, 0, 1280, 1024},
         {900, 100},
         {100, 250, 400, 550},
         {40, 73},
         {{0, 0}, {100, 40}, {100, 73}, {250, 40}, {250, 73}},
         "有 4 个点在屏幕之外，没有点击：点击了 5 次，共 9 次。",
         platform::BoxKind::warning},
        // The secondary monitor spans (-1280, -1024) to (0, 0): the target on
        // it, its grid running into both corners that neither covers, and on
        // into the primary.
        {"into the corner between two monitors",
         {{0, 0, 1280, 1024}, {-1280, -1024, 0, 0}},
         {-1280, -1024, 2560, 2048},
         {-300, -300},
         {100, 400},
         {50, 400},
         {{0, 0}, {100, 50}, {400, 400}},
         "有 2 个点在屏幕之外，没有点击：点击了 3 次，共 5 次。",
         platform::BoxKind::warning},
        {"every point off the screen",
         {{0, 0, 1280, 1024}},
         {0, 0, 1280, 1024},
         {2000, 2000},
         {1, 2},
         {3},
         {},
         "有 3 个点在屏幕之外，没有点击：点击了 0 次，共 3 次。",
         platform::BoxKind::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        os.pointer = {5, 6};
        os.monitors = c.monitors;
        os.desktop = c.desktop;
        setGrid(fake::addWindow(0x30, c.targetOrigin), c.xs, c.ys);
        clickGrid(context);
        EXPECT_EQ(fake::pressesRelativeTo(c.targetOrigin), c.presses);
        EXPECT_EQ(os.inputBatches.size(), c.presses.size()) << "no input at all for a skipped point";
        expectOnlyBox(c.box, c.kind);
        EXPECT_EQ(fake::callsOf({"monitorRects"}).size(), 1u) << "read once per run";
        EXPECT_EQ(os.pointer, (POINT{5, 6}));
    }
}

// A stop or a refusal keeps its own box, which also tells of the points
// skipped before it.
TEST_F(HonestRunTest, AStoppedRunAlsoTellsOfThePointsSkipped) {
    // x = 1300, 1500, 1000, 1100 of a screen 1280 wide: the first two are off it.
    const std::vector<int32_t> xs{400, 600, 100, 200}, ys{40};
    struct Case {
        const char* name;
        std::optional<size_t> escapeAfter, refuseFrom;
        const char* box;
    };
    const Case cases[] = {
        {"Esc after the points skipped", 2, std::nullopt,
         "已停止：点击了 2 次，共 5 次。有 2 个点在屏幕之外，没有点击。"},
        {"refused after the points skipped", std::nullopt, 3,
         "系统拒绝了模拟点击，已停止：点击了 2 次，共 5 次。有 2 个点在屏幕之外，没有点击。"
         "\r\n\r\n屏幕锁定或出现管理员权限提示时无法点击；目标程序以管理员身份运行时，Vostrel 也须以管理员身份运行。"},
        {"Esc before anything was skipped", 1, std::nullopt, "已停止：点击了 1 次，共 5 次"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        os.pointer = kHome;
        os.monitors = {{0, 0, 1280, 1024}};
        os.desktop = {0, 0, 1280, 1024};
        setGrid(fake::addWindow(0x30, {900, 100}), xs, ys);
        os.escapeDownAfterInjections = c.escapeAfter;
        os.refuseFromInjection = c.refuseFrom;
        clickGrid(context);
        ASSERT_EQ(os.boxes.size(), 1u);
        EXPECT_EQ(os.boxes[0].text, c.box);
    }
}

TEST_F(HonestRunTest, EscPressedAsTheHotkeyStopsTheRunThoughTheKeyStateReadsUp) {
    setGrid(target, {10, 20, 30}, {5});
    os.hotkeyPressAfterInjections = 2;
    clickGrid(context);
    EXPECT_EQ(os.inputBatches.size(), 2u);
    EXPECT_EQ(os.pointer, kHome);
    expectOnlyBox("已停止：点击了 2 次，共 4 次", platform::BoxKind::information);
    EXPECT_EQ(os.hotkeyMessages, 0) << "the press is not handled after the run";
}

// Another program holds Esc as its hotkey: the run goes on as before, and the
// key state alone stops it.
TEST_F(HonestRunTest, WhenEscCannotBeRegisteredTheKeyStateAloneStopsTheRun) {
    setGrid(target, {10, 20, 30}, {5});
    os.hotkeyTakenElsewhere = true;
    os.escapeDownAfterInjections = 3;
    clickGrid(context);
    EXPECT_EQ(os.inputBatches.size(), 3u);
    expectOnlyBox("已停止：点击了 3 次，共 4 次", platform::BoxKind::information);
    EXPECT_TRUE(fake::callsOf({"hotkeyMessageWaiting", "unregisterEscapeHotkey"}).empty());
}

// However a run ends, Esc is given back and its presses removed before the
// box, so that neither the box nor the window handles one of them.
TEST_F(HonestRunTest, EscIsGivenBackBeforeTheBoxWhateverEndedTheRun) {
    struct Case {
        const char* name;
        std::optional<size_t> escapeAfter, hotkeyAfter, refuseFrom;
        POINT targetOrigin;
    };
    const Case cases[] = {
        {"completed", std::nullopt, std::nullopt, std::nullopt, kTargetOrigin},
        {"completed with points skipped", std::nullopt, std::nullopt, std::nullopt, {1900, 1060}},
        {"stopped by the key state", 1, std::nullopt, std::nullopt, kTargetOrigin},
        {"stopped by the hotkey", std::nullopt, 1, std::nullopt, kTargetOrigin},
        {"refused by the system", std::nullopt, std::nullopt, 2, kTargetOrigin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        os.pointer = kHome;
        setGrid(fake::addWindow(0x30, c.targetOrigin), {10, 20, 30}, {5});
        os.escapeDownAfterInjections = c.escapeAfter;
        os.hotkeyPressAfterInjections = c.hotkeyAfter;
        os.refuseFromInjection = c.refuseFrom;
        clickGrid(context);
        const auto calls = fake::callsOf({"registerEscapeHotkey", "sendMouseInput", "setCursorPos", "sleep",
                                          "unregisterEscapeHotkey", "discardHotkeyMessages", "messageBox"});
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls.front(), "registerEscapeHotkey 0x10 -> yes");
        EXPECT_EQ(calls[calls.size() - 3], "unregisterEscapeHotkey 0x10");
        EXPECT_EQ(calls[calls.size() - 2], "discardHotkeyMessages");
        EXPECT_EQ(calls.back().rfind("messageBox", 0), 0u);
        EXPECT_FALSE(os.hotkeyRegistered);
    }
}

}  // namespace
