#pragma once
// The display's scale: the DPI of a window, of a monitor, and of the system.

#include <cstdint>
#include <optional>

#include "platform/win_types.h"

namespace platform {

// GetDpiForWindow, looked up at run time: nothing where this Windows does not
// have it (before Windows 10 version 1607); 0 for a window that is gone.
std::optional<uint32_t> dpiForWindow(HWND window);
// GetDpiForMonitor of the monitor nearest `point`, looked up at run time:
// nothing where this Windows does not have it (before Windows 8.1) or it fails.
std::optional<uint32_t> dpiForMonitorAt(POINT point);
// GetDeviceCaps(LOGPIXELSX) of the screen: the system DPI, which the stock
// fonts are made for; nothing if it cannot be read (core/display_dpi.h's
// systemDpi says what the program takes then).
std::optional<uint32_t> readSystemDpi();

}  // namespace platform
