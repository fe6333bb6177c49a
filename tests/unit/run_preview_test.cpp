#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "commands/run_preview.h"
#include "grid_fixture.h"

namespace {

class RunPreviewTest : public GridRunTest {};

TEST_F(RunPreviewTest, MarksTheOnScreenPointsInRunOrderAndCountsTheRest) {
    const std::vector<RECT> primary{{0, 0, 1920, 1080}};
    // The second monitor left of and above the primary: they meet only at (0, 0).
    const std::vector<RECT> two{{0, 0, 1280, 1024}, {-1280, -1024, 0, 0}};
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        POINT targetOrigin;
        bool noTarget;
        std::vector<int32_t> xs, ys;
        std::optional<POINT> origin;
        std::vector<POINT> grid;  // in the run's order: column by column
        int64_t offScreen;
    };
    const Case cases[] = {
        {"every point on screen",
         primary,
         {200, 300},
         false,
         {10, 160},
         {20, 53},
         POINT{200, 300},
         {{210, 320}, {210, 353}, {360, 320}, {360, 353}},
         0},
        {"past the right and bottom edges, which are outside",
         {{0, 0, 1000, 800}},
         {200, 300},
         false,
         {100, 799, 800},
         {0, 499, 500},
         POINT{200, 300},
         {{300, 300}, {300, 799}, {999, 300}, {999, 799}},
         5},
        {"the client origin off screen, its grid on",
         primary,
         {-50, 10},
         false,
         {60},
         {0},
         std::nullopt,
         {{10, 10}},
         1},
        {"the corners between two monitors that neither shows",
         two,
         {-100, -100},
         false,
         {50, 150},
         {50, 150},
         POINT{-100, -100},
         {{-50, -50}, {50, 50}},
         2},
        {"no target: the offsets are screen points", primary, {0, 0}, true, {5, -5}, {7}, POINT{0, 0}, {{5, 7}}, 1},
        // Summed as the run sums them: 2147483000 + 2147483647 wraps to -649.
        {"a sum that wraps onto the monitor left of the primary",
         two,
         {2147483000, -500},
         false,
         {2147483647},
         {0},
         std::nullopt,
         {{-649, -500}},
         1},
        {"repeated points: marked once, counted every time",
         primary,
         {100, 100},
         false,
         {5, 5, 3000},
         {0, 0},
         POINT{100, 100},
         {{105, 100}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os.monitors = c.monitors;
        os.windows[target].clientOrigin = c.targetOrigin;
        setGrid(c.noTarget ? nullptr : target, c.xs, c.ys);
        const RunPreview preview = previewRun(2);
        EXPECT_EQ(preview.marks.clientOrigin, c.origin);
        EXPECT_EQ(preview.marks.gridPoints, c.grid);
        EXPECT_EQ(preview.offScreen, c.offScreen);
    }
}

// Where the target is now: a target that moved is previewed where it went.
TEST_F(RunPreviewTest, ReadsTheTargetAndTheMonitorsOnce) {
    setGrid(target, {1, 2, 3}, {4, 5});
    previewRun(2);
    EXPECT_EQ(fake::callsOf({"monitorRects"}).size(), 1u);
    EXPECT_EQ(fake::callsOf({"clientToScreen"}), (std::vector<std::string>{"clientToScreen 0x30 (0,0) -> (200,300)"}));
    os.windows[target].clientOrigin = {250, 310};
    EXPECT_EQ(previewRun(2).marks.clientOrigin, (POINT{250, 310}));
}

}  // namespace
