// The pointer home after a run, and kept there while its box is up: put back
// when it reads on one of the run's points or on the pixel aside, left alone
// when the user has moved it anywhere else; and a pointer that cannot be read
// is never taken to be anywhere.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/grid_click.h"
#include "grid_fixture.h"
#include "pointer/geometry.h"
#include "pointer/home_keeper.h"

namespace {

using Action = HomeKeeper::Action;

constexpr POINT kHomePoint{1000, 700};
constexpr POINT kAside{1001, 700};

// The run clicked (200, 300), then every point of columns 210, 220 and rows 305, 306.
RunFootprint footprint() { return {{200, 300}, {210, 220}, {305, 306}}; }

TEST(HomeKeeperTest, ThePointsOfTheRunAreItsLatticeAndItsClientOrigin) {
    const RunFootprint run = footprint();
    EXPECT_TRUE(run.has({200, 300}));
    EXPECT_TRUE(run.has({210, 305}));
    EXPECT_TRUE(run.has({220, 306}));
    EXPECT_FALSE(run.has({215, 305})) << "between two columns";
    EXPECT_FALSE(run.has({210, 300})) << "a column, on the client origin's row";
    EXPECT_FALSE(run.has({200, 305})) << "the client origin's column is no grid column";
}

TEST(HomeKeeperTest, PutsThePointerBackOnlyFromTheRunsPointsAndEndsOnceItStaysHome) {
    struct Case {
        const char* name;
        std::vector<std::optional<POINT>> readings;
        std::vector<Action> actions;
    };
    const std::optional<POINT> home = kHomePoint, unread;
    const Case cases[] = {
        {"home from the start", std::vector<std::optional<POINT>>(40, home),
         [] {
             std::vector<Action> actions(39, Action::wait);
             actions.push_back(Action::stop);
             return actions;
         }()},
        {"left on a grid point, then home",
         {home, POINT{220, 306}, home},
         {Action::wait, Action::putHome, Action::wait}},
        {"left on the client origin", {POINT{200, 300}}, {Action::putHome}},
        {"left on the pixel aside", {kAside}, {Action::putHome}},
        {"a reading that failed is no position", {unread, unread, home}, {Action::wait, Action::wait, Action::wait}},
        {"moved by the user: left alone", {home, POINT{640, 512}, POINT{220, 306}}, {Action::wait, Action::stop}},
        {"near a grid point is no grid point", {POINT{221, 306}}, {Action::stop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeKeeper keeper(kHomePoint, kAside, footprint());
        std::vector<Action> actions;
        for (const std::optional<POINT>& reading : c.readings) {
            actions.push_back(keeper.look(reading));
            if (actions.back() == Action::stop) break;
        }
        EXPECT_EQ(actions, c.actions);
    }
}

TEST(HomeKeeperTest, LooksForAtMostASecondAndAHalfAndNeedsHomeForFourTenthsOfOneInARow) {
    HomeKeeper keeper(kHomePoint, kAside, footprint());
    int looks = 0;
    // Back on a grid point every 30 ms: never home long enough.
    for (;; ++looks) {
        const POINT reading = looks % 3 == 0 ? POINT{210, 305} : kHomePoint;
        if (keeper.look(reading) == Action::stop) break;
    }
    EXPECT_EQ(looks, HomeKeeper::kMostTicks);
}

TEST(HomeKeeperTest, ThePixelAsideIsOnAMonitor) {
    const std::vector<RECT> monitors{{0, 0, 1280, 1024}, {-1280, -1024, 0, 0}};
    EXPECT_EQ(asideOf({640, 512}, monitors), (POINT{641, 512}));
    EXPECT_EQ(asideOf({1279, 512}, monitors), (POINT{1278, 512})) << "at the right edge";
    EXPECT_EQ(asideOf({-1, -1}, monitors), (POINT{-2, -1})) << "at the secondary monitor's right edge";
}

using PointerHomeTest = GridRunTest;

// The run over, its timer looks every 10 ms while the box is up: a pointer
// the system left on a grid point goes back, first where it reads, so that
// the system and the screen agree, then home.
TEST_F(PointerHomeTest, WhileTheBoxIsUpAPointerLeftOnTheRunsPointsIsPutBack) {
    setGrid(target, {10, 20}, {5, 6});
    os.whileBoxShown = [&] {
        ASSERT_EQ(os.tickInterval, std::optional<uint32_t>(10u)) << "no timer at the box";
        os.calls.clear();
        os.pointer = {220, 306};  // a late event of the target's put it on the last grid point
        ASSERT_TRUE(fake::tickTimer());
        EXPECT_EQ(fake::callsOf({"setCursorPos"}),
                  (std::vector<std::string>{"setCursorPos (220,306)", "setCursorPos (1000,700)"}));
        EXPECT_EQ(os.pointer, kHome);
        // Home for four tenths of a second: the looking ends.
        int ticks = 0;
        while (os.tickInterval && ticks < 100) {
            fake::tickTimer();
            ++ticks;
        }
        EXPECT_EQ(ticks, HomeKeeper::kHomeTicks);
        EXPECT_FALSE(os.tickInterval.has_value());
    };
    clickGrid(context);
    ASSERT_EQ(os.boxes.size(), 1u);
}

// A pointer the user takes, while the box is up or once it has gone, is
// left where the user puts it, a point of the run included.
TEST_F(PointerHomeTest, APointerTheUserMovedIsLeftWhereItIs) {
    setGrid(target, {10, 20}, {5, 6});
    os.whileBoxShown = [&] {
        os.pointer = {640, 512};
        os.calls.clear();
        fake::tickTimer();
        EXPECT_TRUE(fake::callsOf({"setCursorPos"}).empty());
        EXPECT_EQ(os.pointer, (POINT{640, 512}));
        EXPECT_FALSE(os.tickInterval.has_value()) << "still looking";
    };
    clickGrid(context);

    // The box dismissed at once, the pointer put on the run's last point to
    // capture again: it stays there.
    os.whileBoxShown = nullptr;
    clickGrid(context);
    os.pointer = {220, 306};
    EXPECT_FALSE(fake::tickTimer()) << "still looking after the box";
    EXPECT_EQ(os.pointer, (POINT{220, 306}));
}

// Under Wine, and on Windows while the screen is locked, the pointer may not
// be read. A failed read is never a position: the run's home comes from a
// read made again, and at the end of a run it moves nothing.
TEST_F(PointerHomeTest, AFailedReadOfThePointerIsNeverTakenAsAPosition) {
    setGrid(target, {10}, {5});
    os.failingCursorReads = {1};  // the run's read of its home
    std::vector<std::string> runReads;
    // At the end of the run, while its box is up: the timer's look fails,
    // and nothing moves; the next look, which reads, puts it back.
    os.whileBoxShown = [&] {
        runReads = fake::callsOf({"getCursorPos"});
        os.calls.clear();
        os.failingCursorReads = {os.cursorReads + 1};
        os.pointer = {210, 305};
        fake::tickTimer();
        EXPECT_TRUE(fake::callsOf({"setCursorPos"}).empty());
        fake::tickTimer();
        EXPECT_EQ(os.pointer, kHome);
    };
    clickGrid(context);
    EXPECT_EQ(runReads, (std::vector<std::string>{"getCursorPos -> failed", "getCursorPos -> (1000,700)"}));
    EXPECT_EQ(os.inputBatches[0][1], os.inputBatches[1][1]);
    EXPECT_EQ(fake::pixelOf(os.inputBatches[0][1].dx, 0, 1920), 1000) << "the move back goes home";
}

TEST_F(PointerHomeTest, APointerThatCannotBeReadAtAllIsWhereItWasLastRead) {
    os.pointer = {321, 123};
    EXPECT_EQ(cursorPosition(), (POINT{321, 123}));
    os.pointer = {5, 5};
    os.failingCursorReads = {2, 3, 4};
    EXPECT_EQ(cursorPosition(), (POINT{321, 123}));
    EXPECT_EQ(fake::callsOf({"getCursorPos"}).size(), 4u) << "read three times before giving up";
}

}  // namespace
