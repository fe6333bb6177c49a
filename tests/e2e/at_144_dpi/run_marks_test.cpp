// The run's marks with the system at 150 %: each ring is larger (11 px
// across), its clicked pixel still the target's own, and they go with the box.

#include <gtest/gtest.h>

#include <cstdio>

#include "steps/run_marks.h"
#include "steps/test_desktop.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

const ClickRecorder::Placement kTarget = kDesktop.target;
const POINT kRestingPoint = kDesktop.restingPoint;

class RunMarksAt144Dpi : public RunMarkSteps {
protected:
    RunMarksAt144Dpi() : RunMarkSteps(kTarget, kRestingPoint) {}
};

TEST_F(RunMarksAt144Dpi, TheDefaultGridIsMarkedLargerAndGoesWithTheBox) {
    expectDefaultGridMarkedWithTheBox(kDesktop.ringReach, "at 144 DPI");
}

}  // namespace
