// The fake's platform/display_scale.h: one DPI for every window, one for
// each monitor, and the system's, each missing where the test says this
// Windows lacks it.

#include <string>

#include "fake/fake_system.h"

namespace platform {

std::optional<uint32_t> dpiForWindow(HWND window) {
    const std::optional<uint32_t>& answer = fake::world().dpiForWindow;
    fake::record("dpiForWindow " + fake::str(window) + " -> " +
                 (answer ? std::to_string(*answer) : std::string("no such function")));
    return answer;
}

std::optional<uint32_t> dpiForMonitorAt(POINT point) {
    fake::System& state = fake::world();
    std::optional<uint32_t> answer;
    for (size_t i = 0; i < state.monitors.size() && i < state.monitorDpis.size(); ++i) {
        const RECT& r = state.monitors[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            answer = state.monitorDpis[i];
            break;
        }
    }
    fake::record("dpiForMonitorAt " + fake::str(point) + " -> " +
                 (answer ? std::to_string(*answer) : std::string("none")));
    return answer;
}

std::optional<uint32_t> readSystemDpi() {
    fake::System& state = fake::world();
    fake::record("readSystemDpi -> " + std::to_string(state.systemDpi));
    if (state.systemDpi == 0) return std::nullopt;
    return state.systemDpi;
}

}  // namespace platform
