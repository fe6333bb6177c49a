// The test page at 150 %: its sizes are the test's pixels, whatever the DPI,
// and a reload by F5 or by its button opens it on the screen as at 100 %.

#include <gtest/gtest.h>

#include "steps/test_pages.h"
#include "support/test_page.h"

namespace {

using namespace e2e;

TEST(TestPageAt144Dpi, ReloadsOpenItAndItsSizesAreThePixelsGiven) {
    ASSERT_EQ(GetDpiForSystem(), 144u) << "the desktop is not at 150 %";
    const TestPageOptions options{{70, 45, 120, 50, 3, 2}, RECT{420, 20, 500, 50}, {}, {}, {}, 0};
    const TestPage page({40, 40, 560, 200}, options);
    RECT client{};
    GetClientRect(page.window(), &client);
    EXPECT_EQ(client.right, 560);
    EXPECT_EQ(client.bottom, 200);
    expectReloadsOpenThePage(page);
}

}  // namespace
