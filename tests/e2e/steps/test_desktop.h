#pragma once
// What a test program expects of the desktop it runs on. The build passes in
// its row of tests/e2e/desktops.txt: E2E_DESKTOP_DPI, the system DPI, and
// E2E_DESKTOP_MONITORS, the monitors the display is split into ("" for one).

#include <windows.h>

#include <string>

#include "support/click_recorder.h"

namespace e2e {

struct MonitorLayout {
    int count;
    RECT virtualScreen;  // spanning every monitor, the primary's top-left corner at (0, 0) as Wine puts it
};

// The layout of monitors given as with-display.sh takes them: comma-separated
// `NAME W/MMxH/MM+X+Y OUTPUT`, the primary's name starting with *. Throws
// std::invalid_argument on anything else.
MonitorLayout monitorLayout(const std::string& monitors);

// Where a desktop's tests put things, one row a desktop
// (steps/test_desktop.cpp).
struct DesktopPlaces {
    // The target: wide enough for the default 7 x 5 grid, above the centred
    // Vostrel window, its boxes and its dialogs; on the secondary monitor
    // where there are two.
    ClickRecorder::Placement target;
    POINT restingPoint;  // bare desktop, where the pointer rests before a test starts
    int ringReach;       // how far a mark's ring reaches from its point, at the desktop's DPI
};
const DesktopPlaces& desktopPlaces(int dpi, const std::string& monitors);

#ifdef E2E_DESKTOP_DPI
// This test program's desktop.
inline const DesktopPlaces& kDesktop = desktopPlaces(E2E_DESKTOP_DPI, E2E_DESKTOP_MONITORS);
#endif

}  // namespace e2e
