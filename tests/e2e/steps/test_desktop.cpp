#include "steps/test_desktop.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace e2e {

MonitorLayout monitorLayout(const std::string& monitors) {
    MonitorLayout layout{0, {}};
    POINT primary{0, 0};
    std::istringstream list(monitors);
    for (std::string monitor; std::getline(list, monitor, ',');) {
        char name[64] = {};
        int width = 0, height = 0, x = 0, y = 0;
        if (std::sscanf(monitor.c_str(), "%63s %d/%*dx%d/%*d+%d+%d", name, &width, &height, &x, &y) != 5) {
            throw std::invalid_argument("not a monitor: " + monitor);
        }
        const RECT rect{x, y, x + width, y + height};
        if (layout.count++ == 0) {
            layout.virtualScreen = rect;
        } else {
            UnionRect(&layout.virtualScreen, &layout.virtualScreen, &rect);
        }
        if (name[0] == '*') primary = {x, y};
    }
    OffsetRect(&layout.virtualScreen, -primary.x, -primary.y);
    return layout;
}

}  // namespace e2e
