// A run made ready ahead of its moment: at the moment it asks only whether
// the target is still the window its verdict was made for, and not
// minimized, and clicks; everything else is as the last reading found it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/prepared_run.h"
#include "grid_fixture.h"

namespace {

class PreparedRunTest : public GridRunTest {
protected:
    void SetUp() override {
        GridRunTest::SetUp();
        setGrid(target, {10, 60}, {20});
    }
};

TEST_F(PreparedRunTest, TheTargetChangedSinceTheReadingGetsNoClick) {
    const std::string gone = "目标窗口已经不在了，没有点击。请重新按“取坐标”。";
    const std::string minimized = "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* refusal;  // nullptr: clicked
    };
    const Case cases[] = {
        {"unchanged", [] {}, nullptr},
        {"gone", [&] { os.windows.erase(target); }, gone.c_str()},
        {"its handle another program's window's", [&] { os.windows[target].processId = 300; }, gone.c_str()},
        {"its handle another thread's window's", [&] { os.windows[target].threadId = 301; }, gone.c_str()},
        {"minimized", [&] { os.windows[target].minimized = true; }, minimized.c_str()},
        // Told apart only by a reading: at the moment there is no time for the class name.
        {"its handle a window of the same thread", [&] { os.windows[target].className = "Other"; }, nullptr},
        {"moved: clicked where it is now",
         [&] {
             os.windows[target].clientOrigin = {400, 500};
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PreparedRun prepared;
        prepared.refresh(std::nullopt);
        c.change();
        const POINT origin = os.windows.count(target) ? os.windows[target].clientOrigin : kTargetOrigin;
        const std::optional<GridRunOutcome> outcome = prepared.run({}, {}, true);
        ASSERT_TRUE(outcome.has_value());
        if (c.refusal != nullptr) {
            EXPECT_EQ(std::string(outcome->refusal), c.refusal);
            EXPECT_FALSE(outcome->run.has_value());
            EXPECT_TRUE(os.presses.empty());
        } else {
            EXPECT_EQ(outcome->refusal, nullptr);
            EXPECT_EQ(fake::pressesRelativeTo(origin), (std::vector<POINT>{{0, 0}, {10, 20}, {60, 20}}));
        }
    }
}

TEST_F(PreparedRunTest, AReadingKeepsUpWithTheTarget) {
    PreparedRun prepared;
    prepared.refresh(std::nullopt);
    EXPECT_EQ(prepared.readiness()->verdict.warning, std::string());
    os.windows[target].minimized = true;
    prepared.refresh(std::nullopt);
    EXPECT_EQ(prepared.readiness()->verdict.warning, std::string("目标窗口已最小化，请还原"));
    os.windows[target].minimized = false;
    os.windows[target].className = "Other";
    prepared.refresh(std::nullopt);
    EXPECT_EQ(prepared.readiness()->verdict.warning, std::string("目标窗口已经不在了"));
    EXPECT_NE(prepared.readiness()->verdict.refusal, nullptr);
}

// Made on another thread than the window's, the run must not click through
// a dialog of ours that lies over one of its points: it is left to the
// window's thread, which can move the dialog away.
TEST_F(PreparedRunTest, ADialogOverAPointLeavesTheRunToTheWindowsThread) {
    struct Case {
        const char* name;
        RECT dialog;
        bool madeElsewhere;
    };
    const Case cases[] = {
        {"clear of every point", {0, 0, 100, 100}, true},
        {"over the client origin", {150, 250, 250, 350}, false},
        {"over the last point", {255, 315, 265, 325}, false},
        {"just past the last point", {261, 321, 300, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PreparedRun prepared;
        prepared.refresh(c.dialog);
        EXPECT_EQ(prepared.run({}, {}, false).has_value(), c.madeElsewhere);
        EXPECT_EQ(os.presses.empty(), !c.madeElsewhere);
        if (c.madeElsewhere) continue;
        EXPECT_TRUE(prepared.run({}, {}, true).has_value()) << "the window's thread makes it";
        EXPECT_EQ(os.presses.size(), 3u);
    }
}

}  // namespace
