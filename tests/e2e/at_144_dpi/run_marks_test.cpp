// The run's marks with the system at 150 %: each ring is larger (11 px
// across), its clicked pixel still the target's own, and they go with the box.

#include <gtest/gtest.h>

#include <cstdio>

#include "steps/run_marks.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// At 144 DPI a ring reaches 5 px from its point.
constexpr int kReach = 5;
// Wide enough for the default grid, above the centred window and its boxes.
constexpr ClickRecorder::Placement kTarget{20, 10, 1100, 180};
constexpr POINT kRestingPoint{1100, 950};

class RunMarksAt144Dpi : public RunMarkSteps {
protected:
    RunMarksAt144Dpi() : RunMarkSteps(kTarget, kRestingPoint) {}
};

TEST_F(RunMarksAt144Dpi, TheDefaultGridIsMarkedLargerAndGoesWithTheBox) {
    const Grid grid{{10, 20}, "150", "33", "7", "5"};
    const auto box = openCaptureBox(grid);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "已经取到坐标");
    const ExpectedMarks marks = marksOf(*target, grid, kReach);
    const RECT white = target->clientArea();

    const milliseconds appeared = waitForMarks(marks, white, std::nullopt, 100ms);
    expectMarksTakeNothing(marks, *box);
    const milliseconds gone = dismissAndWaitUntilGone(*box, marks, white);
    std::printf("7 x 5 marks at 144 DPI: complete %lld ms after the box was seen, gone %lld ms after its dismissal\n",
                static_cast<long long>(appeared.count()), static_cast<long long>(gone.count()));
    EXPECT_LE(gone, 100ms);

    const auto expected = expectedEvents(grid.first, 150, 33, 7, 5);
    EXPECT_EQ(run(expected.size()), expected);
}

}  // namespace
