// The test page on the secondary monitor, left of and above the primary one:
// placed at negative coordinates as asked, and a reload by F5 or by its
// button opens it on the screen there.

#include <gtest/gtest.h>

#include "steps/test_pages.h"
#include "support/desktop.h"
#include "support/test_page.h"

namespace {

using namespace e2e;

TEST(TestPageOnTwoMonitors, ReloadsOpenItOnTheSecondaryMonitor) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "the desktop has not two monitors";
    const TestPageOptions options{{70, 45, 120, 50, 3, 2}, RECT{420, 20, 500, 50}, {}, {}, {}, 0};
    const TestPage page({-1200, -900, 560, 200}, options);
    const RECT outer = windowRect(page.window());
    EXPECT_EQ(outer.left, -1200);
    EXPECT_EQ(outer.top, -900);
    EXPECT_LT(page.tableArea().right, 0);
    EXPECT_LT(page.tableArea().bottom, 0);
    expectReloadsOpenThePage(page);
}

}  // namespace
