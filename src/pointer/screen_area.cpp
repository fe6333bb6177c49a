/*
 * Each monitor rectangle includes its left and top edges and excludes its right and bottom ones.
 */
#include "pointer/screen_area.h"

#include <algorithm>

bool onAnyMonitor(POINT point, std::span<const RECT> monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [&](const RECT& monitor) {
        return point.x >= monitor.left && point.x < monitor.right && point.y >= monitor.top && point.y < monitor.bottom;
    });
}
