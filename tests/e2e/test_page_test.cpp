// The harness's test page, which the starts that refresh their target are
// tested against, proved from outside with real input: F5 in the page once
// it is in front, and a click on its refresh button. Each reload is logged
// once with its kind and place; the load shows its looks in order, each no
// sooner than its time after the reload (and not hung); a reload before the
// opening time ends closed and one at or after it open; a reload during a
// load starts it again and decides by its own time; the screen shows each
// look as logged, the blank one flat, closed and open plainly apart; and the
// page logs every press, release and key, is activated by a click and not
// by its start, and reloads on nothing else.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "steps/test_desktop.h"
#include "steps/test_pages.h"
#include "steps/timed_starts.h"
#include "support/click_recorder.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/screen.h"
#include "support/test_page.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using page::Look;

const TestPage::Placement kPlace{40, 40, 560, 200};
const page::Grid kGrid{70, 45, 120, 50, 3, 2};
const RECT kButton{420, 20, 500, 50};
// How late a look may come after its time before the page is taken as hung:
// loose, for a busy machine.
constexpr double kLateMs = 1000;

std::optional<int64_t> openedAlready() { return preciseSystemTime() - 1000 * kUnitsPerMs; }

TestPageOptions optionsWith(milliseconds hold, milliseconds blank, milliseconds half, std::optional<int64_t> opensAt) {
    return {kGrid, kButton, hold, blank, half, opensAt};
}

// The events after the `before`-th once the log has been quiet a while: what
// a reload made, whatever came late.
std::vector<recorder::Event> settledLog(const TestPage& page, size_t before) {
    return waitForSteady([&] { return page.log(before); }, 200ms, kPromptly);
}

void expectAllStamped(const std::vector<recorder::Event>& events) {
    for (const recorder::Event& event : events) EXPECT_TRUE(event.stamp.has_value()) << event.text();
}

// The index of the only reload among `events`; fails the test for none or more.
std::optional<size_t> onlyReload(const std::vector<recorder::Event>& events) {
    std::optional<size_t> found;
    for (size_t i = 0; i < events.size(); ++i) {
        if (!isReloadByKey(events[i]) && !isReloadByButton(events[i])) continue;
        if (found) {
            ADD_FAILURE() << "a second reload: " << events[i].text();
            return std::nullopt;
        }
        found = i;
    }
    if (!found) ADD_FAILURE() << "no reload logged";
    return found;
}

struct Step {
    Look look;
    double dueMs;  // after the reload
};

struct LoadCase {
    const char* why;
    bool byButton;
    milliseconds hold, blank, half;
    enum { alreadyOpen, opensLater, neverOpens } opening;
    std::vector<Step> steps;
};

const LoadCase kLoads[] = {
    {"F5 on a page open already, with no load: the open look at once",
     false,
     0ms,
     0ms,
     0ms,
     LoadCase::alreadyOpen,
     {{Look::open, 0}}},
    {"F5 before the opening time: blank, half drawn, closed still",
     false,
     0ms,
     150ms,
     150ms,
     LoadCase::opensLater,
     {{Look::blank, 0}, {Look::half, 150}, {Look::closed, 300}}},
    {"the button, the old look held as a browser holds it, then open",
     true,
     200ms,
     0ms,
     0ms,
     LoadCase::alreadyOpen,
     {{Look::open, 200}}},
    {"the button on a page that never opens: held, blank, half, closed",
     true,
     100ms,
     100ms,
     100ms,
     LoadCase::neverOpens,
     {{Look::blank, 100}, {Look::half, 200}, {Look::closed, 300}}},
};

TEST(TestPage, ALoadShowsEachLookInTurnNoSoonerThanItsTime) {
    for (const LoadCase& load : kLoads) {
        SCOPED_TRACE(load.why);
        const std::optional<int64_t> opensAt = load.opening == LoadCase::alreadyOpen ? openedAlready()
                                               : load.opening == LoadCase::opensLater
                                                   ? std::optional<int64_t>(preciseSystemTime() + 60'000 * kUnitsPerMs)
                                                   : std::nullopt;
        const TestPage page(kPlace, optionsWith(load.hold, load.blank, load.half, opensAt));
        const size_t before = page.log().size();
        if (load.byButton) {
            page.clickRefreshButton();
        } else {
            ASSERT_TRUE(page.pressF5()) << "the page did not come to the front";
        }
        ASSERT_TRUE(page.waitForLook(before, load.steps.back().look).has_value()) << "the load did not end";
        const std::vector<recorder::Event> events = settledLog(page, before);
        expectAllStamped(events);
        const std::optional<size_t> reload = onlyReload(events);
        ASSERT_TRUE(reload.has_value());
        const recorder::Event& reloadEvent = events[*reload];

        // What set it off, logged just before it.
        ASSERT_GE(*reload, load.byButton ? 2u : 1u);
        if (load.byButton) {
            EXPECT_EQ(reloadEvent.text(), "refresh 460 35");
            EXPECT_EQ(events[*reload - 2].text(), "down 460 35");
            EXPECT_EQ(events[*reload - 1].text(), "up 460 35");
        } else {
            EXPECT_EQ(reloadEvent.text(), "f5 0 0");
            EXPECT_EQ(events[*reload - 1].text(), "keydown 116");
        }

        const std::vector<recorder::Event> paints = paintsOf(events);
        ASSERT_EQ(paints.size(), load.steps.size()) << "paints after the reload: " << paints.size();
        EXPECT_TRUE(paintsOf({events.begin(), events.begin() + static_cast<std::ptrdiff_t>(*reload)}).empty())
            << "a look drawn before the reload";
        for (size_t i = 0; i < paints.size(); ++i) {
            SCOPED_TRACE(paints[i].text());
            EXPECT_TRUE(isLook(paints[i], load.steps[i].look));
            EXPECT_EQ(paints[i].x, kGrid.x);
            EXPECT_EQ(paints[i].y, kGrid.y);
            const double after = msBetweenStamps(*reloadEvent.stamp, *paints[i].stamp);
            EXPECT_GE(after, load.steps[i].dueMs) << "drawn too soon";
            EXPECT_LE(after, load.steps[i].dueMs + kLateMs) << "drawn far too late";
        }
    }
}

TEST(TestPage, AReloadBeforeTheOpeningTimeEndsClosedAndOneAtOrAfterItOpen) {
    const int64_t opensAt = preciseSystemTime() + 1500 * kUnitsPerMs;
    const TestPage page(kPlace, optionsWith(0ms, 0ms, 0ms, opensAt));
    for (const Look expected : {Look::closed, Look::open}) {
        SCOPED_TRACE(page::kindOf(expected));
        if (expected == Look::open) {
            ASSERT_TRUE(waitUntil([&] { return preciseSystemTime() >= opensAt; }, 3s));
        }
        const size_t before = page.log().size();
        ASSERT_TRUE(page.pressF5()) << "the page did not come to the front";
        ASSERT_TRUE(page.waitForLook(before, expected).has_value());
        const std::vector<recorder::Event> reloads = reloadsOf(page.log(before));
        ASSERT_EQ(reloads.size(), 1u);
        const int64_t reloadedAt = systemTimeOfCounter(*reloads[0].stamp);
        if (expected == Look::closed) {
            EXPECT_LT(reloadedAt, opensAt);
        } else {
            EXPECT_GE(reloadedAt, opensAt);
        }
        EXPECT_EQ(waitForTableLook(page, expected), expected);
    }
}

TEST(TestPage, AReloadDuringALoadStartsItAgainAndDecidesByItsOwnTime) {
    constexpr milliseconds kBlank = 1000ms;
    const int64_t opensAt = preciseSystemTime() + 1500 * kUnitsPerMs;
    const TestPage page(kPlace, optionsWith(0ms, kBlank, 0ms, opensAt));
    const size_t before = page.log().size();

    // The first reload 400 ms before the opening time, whose load would end
    // closed 600 ms after it; the second at the opening time.
    ASSERT_TRUE(waitUntil([&] { return preciseSystemTime() >= opensAt - 400 * kUnitsPerMs; }, 3s));
    ASSERT_TRUE(page.pressF5()) << "the page did not come to the front";
    ASSERT_TRUE(page.waitForLook(before, Look::blank).has_value());
    ASSERT_TRUE(waitUntil([&] { return preciseSystemTime() >= opensAt; }, 3s));
    ASSERT_FALSE(page.waitForLook(before, Look::closed, 0ms).has_value()) << "the first load ended before the second";
    const size_t second = page.log().size();
    ASSERT_TRUE(page.pressF5());
    ASSERT_TRUE(page.waitForLook(second, Look::open).has_value());

    const std::vector<recorder::Event> events = settledLog(page, before);
    const std::vector<recorder::Event> reloads = reloadsOf(events);
    ASSERT_EQ(reloads.size(), 2u);
    EXPECT_LT(systemTimeOfCounter(*reloads[0].stamp), opensAt) << "the first reload came after the opening time";
    EXPECT_EQ(looksOf(events), (std::vector<Look>{Look::blank, Look::blank, Look::open}))
        << "each reload blanks the table at once, and only the second's load ends";
    const std::optional<recorder::Event> open = page.waitForLook(second, Look::open, 0ms);
    ASSERT_TRUE(open.has_value());
    EXPECT_GE(msBetweenStamps(*reloads[1].stamp, *open->stamp), static_cast<double>(kBlank.count()))
        << "the load was not timed from the second reload";
}

// Two pictures of the slot's cell differ plainly at every pixel: by more
// than 40 of 255 on some channel.
bool plainlyApartEverywhere(const Pixels& a, const Pixels& b, const RECT& cell) {
    for (LONG y = cell.top; y < cell.bottom; ++y) {
        for (LONG x = cell.left; x < cell.right; ++x) {
            const COLORREF p = a.at({x, y}), q = b.at({x, y});
            const auto apart = [](int u, int v) { return u - v > 40 || v - u > 40; };
            if (!apart(GetRValue(p), GetRValue(q)) && !apart(GetGValue(p), GetGValue(q)) &&
                !apart(GetBValue(p), GetBValue(q))) {
                return false;
            }
        }
    }
    return true;
}

// Where the cell shows its label's colour.
std::vector<bool> labelMask(const Pixels& shot, const RECT& cell, COLORREF label) {
    std::vector<bool> mask;
    for (LONG y = cell.top; y < cell.bottom; ++y) {
        for (LONG x = cell.left; x < cell.right; ++x) mask.push_back(shot.at({x, y}) == label);
    }
    return mask;
}

TEST(TestPage, TheScreenShowsEachLookAsLoggedAndClosedAndOpenPlainlyApart) {
    // Rows going up from the first, as a grid run with a negative spacing goes.
    TestPageOptions options = optionsWith(0ms, 400ms, 400ms, openedAlready());
    options.grid = {70, 95, 120, -50, 3, 2};
    const TestPage page(kPlace, options);
    ASSERT_EQ(waitForTableLook(page, Look::closed), Look::closed) << "the first look";
    const RECT cell = page.slotCell();
    const Pixels closed = screenPixels(cell);

    const size_t before = page.log().size();
    ASSERT_TRUE(page.pressF5()) << "the page did not come to the front";
    for (const Look look : {Look::blank, Look::half, Look::open}) {
        SCOPED_TRACE(page::kindOf(look));
        ASSERT_TRUE(page.waitForLook(before, look).has_value());
        EXPECT_EQ(waitForTableLook(page, look), look) << "the whole table, every slot alike";
        if (look != Look::open) {
            const Look next = look == Look::blank ? Look::half : Look::open;
            EXPECT_FALSE(page.waitForLook(before, next, 0ms).has_value()) << "seen only once the next look came";
        }
    }
    const Pixels open = screenPixels(cell);
    EXPECT_TRUE(plainlyApartEverywhere(closed, open, cell)) << "a pixel of the cell that hardly changed";
    EXPECT_NE(labelMask(closed, cell, page::kClosedText), labelMask(open, cell, page::kOpenText))
        << "the same label in both looks";
    const POINT centre = page.slotCentre();
    EXPECT_NE(closed.at(centre), open.at(centre));
}

TEST(TestPage, LogsEveryPressReleaseAndKeyIsActivatedByAClickAndReloadsOnNothingElse) {
    // Another program in front, as Vostrel's window would be.
    const ClickRecorder other({700, 300, 300, 200}, {.timestamps = true, .keys = true});
    SetForegroundWindow(other.window());
    ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == other.window(); }, kPromptly));
    const TestPage page(kPlace, optionsWith(0ms, 0ms, 0ms, openedAlready()));
    EXPECT_EQ(GetForegroundWindow(), other.window()) << "the page took the activation when it was shown";

    // F5 in the other program is that program's.
    pressKey(VK_F5);
    EXPECT_EQ(textsOf(other.waitForLog(0, 2, kPromptly)), (std::vector<std::string>{"keydown 116", "keyup 116"}));

    // A click on a slot: logged where it landed, and the page in front, with the keys.
    const POINT slot = page::slotCentre(kGrid, 1, 1);
    click(page.onScreen(slot));
    EXPECT_TRUE(waitUntil(
        [&] {
            return GetForegroundWindow() == page.window() && focusedWindow(threadOf(page.window())) == page.window();
        },
        kPromptly));
    pressKey('A');
    // A press on the button released elsewhere, as a push button is left.
    const platform::Desktop desktop = platform::virtualDesktop();
    INPUT pressAndLeave[] = {
        mouseInput(page.refreshButtonCentre(), desktop, MOUSEEVENTF_LEFTDOWN),
        mouseInput(page.onScreen({kButton.left - 10, kButton.bottom + 10}), desktop, 0),
        mouseInput(page.onScreen({kButton.left - 10, kButton.bottom + 10}), desktop, MOUSEEVENTF_LEFTUP),
    };
    SendInput(static_cast<UINT>(std::size(pressAndLeave)), pressAndLeave, sizeof(INPUT));

    const std::vector<recorder::Event> events = page.waitForLog(1, 6, kPromptly);
    expectAllStamped(events);
    EXPECT_EQ(textsOf(events), (std::vector<std::string>{"down 190 95", "up 190 95", "keydown 65", "keyup 65",
                                                         "down 460 35", "up 410 60"}));
    EXPECT_TRUE(textsOf(settledLog(page, 1 + events.size())).empty()) << "more than asked for";
    EXPECT_TRUE(textsOf(other.log(2)).empty()) << "the other program got what was the page's";
}

}  // namespace
