#pragma once
// What a test program expects of the desktop it runs on. The build passes in
// its row of tests/e2e/desktops.txt: E2E_DESKTOP_DPI, the system DPI, and
// E2E_DESKTOP_MONITORS, the monitors the display is split into ("" for one).

#include <windows.h>

#include <string>

namespace e2e {

struct MonitorLayout {
    int count;
    RECT virtualScreen;  // spanning every monitor, the primary's top-left corner at (0, 0) as Wine puts it
};

// The layout of monitors given as with-display.sh takes them: comma-separated
// `NAME W/MMxH/MM+X+Y OUTPUT`, the primary's name starting with *. Throws
// std::invalid_argument on anything else.
MonitorLayout monitorLayout(const std::string& monitors);

}  // namespace e2e
