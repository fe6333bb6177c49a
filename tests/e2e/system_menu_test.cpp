// The system menu's own items on the real menu: 定时点击 and 变色点击 are
// greyed until the first capture and while a capture waits, and enabled
// once a capture has made a grid.
//
// Another program's menu cannot be read under Wine, so the items are known
// by what choosing them does: a greyed item does nothing, while an item left
// enabled before a capture would say "请先按“取坐标”…" in a box. (关于
// Vostrel's key, A, is also that of the "About Wine" item Wine adds, which
// comes first, so it is not tried here.)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/screen.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

class SystemMenu : public GridRuns {
protected:
    SystemMenu() : GridRuns(kDesktop.target, kDesktop.restingPoint) {}

    // The system menu opened with a click on the caption's icon, as a user
    // opens it, and an item chosen by its access key. Returns the open
    // menu's pixels from just before the key, once it had painted: more than
    // one colour, unchanged for a tenth of a second (under Wine a menu is
    // shown before it is drawn, and may be drawn in parts).
    std::vector<uint32_t> choose(char key) {
        const std::optional<POINT> icon = captionButton(app.window(), HTSYSMENU);
        EXPECT_TRUE(icon.has_value()) << "no system menu icon";
        if (!icon) return {};
        click(*icon);
        const HWND menu = waitForWindow(app.process().id(), L"#32768", nullptr, kPromptly);
        EXPECT_NE(menu, nullptr) << "no menu opened";
        if (menu == nullptr) return {};
        std::vector<uint32_t> shot = screenPixels(windowRect(menu)).rows;
        auto since = std::chrono::steady_clock::now();
        waitUntil(
            [&] {
                std::vector<uint32_t> again = screenPixels(windowRect(menu)).rows;
                if (again != shot) {
                    shot = std::move(again);
                    since = std::chrono::steady_clock::now();
                    return false;
                }
                const bool drawn = std::any_of(shot.begin(), shot.end(), [&](uint32_t p) { return p != shot[0]; });
                return drawn && std::chrono::steady_clock::now() - since >= 100ms;
            },
            kPromptly);
        pressKey(key);
        return shot;
    }

    // Whatever the key left open goes: the dialog it opened (by its 取消,
    // clicked so as to be known to reach it), or the menu (Esc, only while
    // the menu is up: the window's own Esc would close it).
    void closeWhatIsOpen() {
        if (const HWND dialog = waitForWindow(app.process().id(), L"#32770", nullptr, 500ms)) {
            EXPECT_EQ(clickButton(GetDlgItem(dialog, 取消)).outcome, ButtonClick::Outcome::clicked);
            EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
            waitUntilEnabled();
        }
        if (findWindow(app.process().id(), L"#32768", nullptr) != nullptr) pressKey(VK_ESCAPE);
        EXPECT_TRUE(
            waitUntil([&] { return findWindow(app.process().id(), L"#32768", nullptr) == nullptr; }, kPromptly));
    }

    // A greyed item chosen: nothing comes of it. Returns the menu's look.
    std::vector<uint32_t> expectGreyed(char key) {
        SCOPED_TRACE(std::string("item ") + key);
        std::vector<uint32_t> look = choose(key);
        EXPECT_FALSE(app.waitForMessageBox(500ms).has_value()) << "a box came from a greyed item";
        EXPECT_EQ(findWindow(app.process().id(), L"#32770", nullptr), nullptr) << "a dialog came from a greyed item";
        // Esc only while the menu is up: the window's own Esc would close it.
        if (findWindow(app.process().id(), L"#32768", nullptr) != nullptr) pressKey(VK_ESCAPE);
        EXPECT_TRUE(
            waitUntil([&] { return findWindow(app.process().id(), L"#32768", nullptr) == nullptr; }, kPromptly));
        return look;
    }
};

// Choosing a greyed item does nothing, which shows the greying before the
// first capture (an enabled item would say "请先按“取坐标”…"). The menu's
// look shows it in the other states, where choosing cannot: the commands
// refuse to run while a capture waits, and an enabled item's look is the
// greyed one's with two texts in another colour.
TEST_F(SystemMenu, TheWaitingStartsAreGreyedUntilTheFirstCaptureAndWhileACaptureWaits) {
    const std::vector<uint32_t> greyed = expectGreyed('T');
    ASSERT_FALSE(greyed.empty()) << "no menu to picture";
    expectGreyed('G');

    capture({{30, 40}, "100", "33", "2", "3"});
    EXPECT_TRUE(choose('T') != greyed) << "the menu looks the same once its items are enabled";
    closeWhatIsOpen();

    // A second capture waits three seconds for the pointer: meanwhile they are greyed.
    ASSERT_TRUE(clickWindow(app.control(按钮1)));
    EXPECT_TRUE(expectGreyed('T') == greyed) << "the items are not greyed while a capture waits";
    ASSERT_TRUE(movePointer(target->onScreen({30, 40})));
    const auto box = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "已经取到坐标");
    dismissMessageBox(box->window);
    waitUntilEnabled();
}

}  // namespace
