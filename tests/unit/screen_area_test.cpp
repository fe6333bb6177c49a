#include <gtest/gtest.h>

#include <vector>

#include "pointer/screen_area.h"

namespace {

TEST(ScreenAreaTest, PointIsOnAMonitorOnlyInsideOneOfTheirRectangles) {
    const std::vector<RECT> one{{0, 0, 1280, 1024}};
    // The second monitor left of and above the primary: they meet only at (0, 0).
    const std::vector<RECT> two{{0, 0, 1280, 1024}, {-1280, -1024, 0, 0}};
    const std::vector<RECT> none;
    struct Case {
        const char* name;
        const std::vector<RECT>& monitors;
        POINT point;
        bool on;
    };
    const Case cases[] = {
        {"top-left pixel", one, {0, 0}, true},
        {"bottom-right pixel", one, {1279, 1023}, true},
        {"right edge is outside", one, {1280, 500}, false},
        {"bottom edge is outside", one, {500, 1024}, false},
        {"left of the screen", one, {-1, 500}, false},
        {"above the screen", one, {500, -1}, false},
        {"far off, as a minimized window's points", one, {-32000, -32000}, false},
        {"second monitor, negative coordinates", two, {-640, -512}, true},
        {"second monitor's bottom-right pixel", two, {-1, -1}, true},
        {"corner that neither covers, below the second", two, {-640, 500}, false},
        {"corner that neither covers, right of the second", two, {640, -500}, false},
        {"the primary's origin", two, {0, 0}, true},
        {"no monitors at all", none, {0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onAnyMonitor(c.point, c.monitors), c.on) << c.name;
    }
}

}  // namespace
