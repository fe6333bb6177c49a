// Runs that click only what can take a click: a minimized target gets no click
// at all, nor does a target that has gone or a new window in its place, and
// points that lie off the screen are skipped, never clicked at its edge. The
// box says so instead of "抢班完成".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace {

using namespace e2e;

// Above the centred Vostrel window and its boxes, reaching past the right
// edge of the 1280-pixel-wide screen.
constexpr ClickRecorder::Placement kPastTheEdge{700, 40, 1000, 220};
const ClickRecorder::Placement kOnScreen = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;
constexpr int kScreenWidth = 1280;

class HonestRun : public GridRuns {
protected:
    explicit HonestRun(ClickRecorder::Placement placement = kOnScreen) : GridRuns(placement, kRestingPoint) {}
};

class HonestRunPastTheEdge : public HonestRun {
protected:
    HonestRunPastTheEdge() : HonestRun(kPastTheEdge) {}
};

// The target right of the screen's top-left corner, and another window in
// that corner: a run that took the grid's offsets as screen coordinates, as
// it would with no client origin to add, would click that window.
constexpr ClickRecorder::Placement kRightOfTheCorner{700, 40, 500, 200};
constexpr ClickRecorder::Placement kInTheCorner{0, 0, 400, 200};

class HonestRunAfterTheTargetWent : public HonestRun {
protected:
    HonestRunAfterTheTargetWent() : HonestRun(kRightOfTheCorner) {}

    void SetUp() override {
        HonestRun::SetUp();
        corner = std::make_unique<ClickRecorder>(kInTheCorner);
    }

    std::unique_ptr<ClickRecorder> corner;
};

TEST_F(HonestRunAfterTheTargetWent, NoClickInTheScreensCornerNorOnANewWindowInItsPlace) {
    struct Case {
        const char* name;
        ClickRecorder::Placement replacement;  // started once the target has closed
    };
    const Case cases[] = {
        {"closed, another window elsewhere", {450, 40, 200, 150}},
        {"closed, a new window at the same place", kRightOfTheCorner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture({{30, 40}, "150", "33", "3", "2"});
        ASSERT_EQ(app.text(编辑框1), "30") << "captured another window than the target";
        target.reset();
        target = std::make_unique<ClickRecorder>(c.replacement);
        ASSERT_TRUE(movePointer(kRestingPoint));
        EXPECT_EQ(runWarned(0, "目标窗口已经不在了，没有点击。请重新按“取坐标”。"), std::vector<std::string>{});
        // Every click would have been injected before the box: allow the
        // windows a moment to log one.
        EXPECT_EQ(target->waitForEvents(1, 300ms), std::vector<std::string>{}) << "the new window was clicked";
        EXPECT_EQ(corner->waitForEvents(1, 300ms), std::vector<std::string>{}) << "the screen's corner was clicked";
    }
}

TEST_F(HonestRun, AMinimizedTargetGetsNoClickUntilItIsRestored) {
    capture({{30, 40}, "150", "33", "3", "2"});
    const POINT origin = target->clientOrigin();
    ShowWindow(target->window(), SW_MINIMIZE);
    ASSERT_TRUE(waitUntil([&] { return IsIconic(target->window()) != FALSE; }, kPromptly));

    // No click at all, and the pointer back on 点击, where it was.
    EXPECT_EQ(runWarned(0, "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。"), std::vector<std::string>{});

    ShowWindow(target->window(), SW_RESTORE);
    ASSERT_TRUE(waitUntil(
        [&] {
            const POINT now = target->clientOrigin();
            return IsIconic(target->window()) == FALSE && now.x == origin.x && now.y == origin.y;
        },
        kPromptly));
    EXPECT_TRUE(target->events().empty()) << "a click reached the target while it was minimized";
    const auto expected = expectedEvents({30, 40}, 150, 33, 3, 2);
    EXPECT_EQ(run(expected.size()), expected);
}

// The columns that lie past the right edge are not clicked at x = 1279: only
// the points on the screen are, exactly and in order.
TEST_F(HonestRunPastTheEdge, PointsPastTheRightEdgeAreSkipped) {
    const POINT origin = target->clientOrigin();
    ASSERT_GT(origin.x + 630, kScreenWidth) << "the last column must lie off the screen";
    ASSERT_LT(origin.x + 330, kScreenWidth) << "the third column must lie on it";
    const auto all = expectedEvents({30, 40}, 150, 33, 5, 2);
    std::vector<std::string> onScreen;
    int skipped = 0;
    for (size_t i = 0; i < all.size(); i += 2) {
        const int x = std::stoi(all[i].substr(all[i].find(' ') + 1));
        if (origin.x + x < kScreenWidth) {
            onScreen.insert(onScreen.end(), {all[i], all[i + 1]});
        } else {
            ++skipped;
        }
    }
    // The capture already says which points a run will skip.
    capture({{30, 40}, "150", "33", "5", "2"},
            "已经取到坐标\r\n\r\n有 " + std::to_string(skipped) + " 个点在屏幕之外，点击时会跳过。");
    const std::string box = "有 " + std::to_string(skipped) + " 个点在屏幕之外，没有点击：点击了 " +
                            std::to_string(onScreen.size() / 2) + " 次，共 11 次。";
    EXPECT_EQ(runWarned(onScreen.size(), box), onScreen);
    EXPECT_EQ(target->events(), onScreen) << "nothing else reaches the target";
}

}  // namespace
