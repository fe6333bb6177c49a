/*
 * Parses a monitor list into a virtual-screen layout and chooses the placements for a desktop by
 * DPI or monitor list.
 */
#include "steps/test_desktop.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

namespace e2e {

// Example: "*P 1920/510x1080/290+1280+1024,S 1280/340x1024/270+0+0" gives the union
// (0,0)–(3200,2104). The primary is at (1280,1024), so the result is (-1280,-1024)–(1920,1080). An
// empty string gives count 0 and an all-zero rectangle.
MonitorLayout monitorLayout(const std::string& monitors) {
    MonitorLayout layout{0, {}};
    POINT primary{0, 0};
    std::istringstream list(monitors);
    for (std::string monitor; std::getline(list, monitor, ',');) {
        char name[64] = {};
        int width = 0, height = 0, x = 0, y = 0;
        // Exactly five conversions are required; the trailing OUTPUT is never read.
        if (std::sscanf(monitor.c_str(), "%63s %d/%*dx%d/%*d+%d+%d", name, &width, &height, &x, &y) != 5) {
            throw std::invalid_argument("not a monitor: " + monitor);
        }
        const RECT rect{x, y, x + width, y + height};
        if (layout.count++ == 0) {
            layout.virtualScreen = rect;
        } else {
            UnionRect(&layout.virtualScreen, &layout.virtualScreen, &rect);
        }
        // When no name starts with '*', the primary stays at (0,0) and nothing is shifted.
        if (name[0] == '*') primary = {x, y};
    }
    OffsetRect(&layout.virtualScreen, -primary.x, -primary.y);
    return layout;
}

const DesktopPlaces& desktopPlaces(int dpi, const std::string& monitors) {
    // At 100 % the Vostrel window and its boxes start below y = 270; at 150 %
    // below y = 245. The secondary monitor spans (-1280, -1024) to (0, 0).
    static const DesktopPlaces kAt96{{40, 40, 1000, 220}, {1100, 950}, 3};
    static const DesktopPlaces kAt144{{20, 10, 1100, 180}, {1100, 950}, 5};
    static const DesktopPlaces kOnTwoMonitors{{-1200, -900, 480, 300}, {1100, 950}, 3};
    // Any non-empty monitor list chooses the two-monitor places, whatever the DPI.
    if (!monitors.empty()) return kOnTwoMonitors;
    if (dpi == 144) return kAt144;
    if (dpi == 96) return kAt96;
    throw std::invalid_argument("no places for a desktop at " + std::to_string(dpi) + " DPI");
}

}  // namespace e2e
