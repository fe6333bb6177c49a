// 到点刷新 on a desktop whose second monitor lies left of and above the
// primary one: the page and Vostrel on the secondary monitor, at negative
// coordinates; a page open at the moment refreshed once by F5, then clicked
// exactly once its first slot has held, and the pointer back home.

#include <gtest/gtest.h>

#include <chrono>

#include "steps/refresh_starts.h"
#include "steps/test_desktop.h"
#include "support/desktop.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

const MonitorLayout kMonitors = monitorLayout(E2E_DESKTOP_MONITORS);
constexpr POINT kVostrelAt{-900, -520};

class RefreshStartOnTwoMonitors : public RefreshStarts {
protected:
    RefreshStartOnTwoMonitors()
        : RefreshStarts({kDesktop.target.x, kDesktop.target.y, kDesktop.target.width, kDesktop.target.height},
                        kDesktop.restingPoint) {}

    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), kMonitors.count) << "the desktop has not two monitors";
        ASSERT_TRUE(moveWindowTo(app.window(), kVostrelAt));
    }
};

TEST_F(RefreshStartOnTwoMonitors, OpenAtTheMomentOneRefreshThenTheRunOnTheSecondaryMonitor) {
    expectOneRefreshThenTheRun("a blank of 200 ms on the secondary monitor", 0ms, 200ms, 0ms);
    EXPECT_LT(page->slotCentre().x, 0);
    EXPECT_LT(page->slotCentre().y, 0);
}

}  // namespace
