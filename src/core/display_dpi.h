#pragma once
// The DPI the program takes for the system and for a point of the screen,
// where Windows cannot tell it.

#include <cstdint>

#include "platform/win_types.h"

// The DPI every length of the program's layout tables is written for: 100 % scale.
inline constexpr int32_t kLayoutDpi = 96;

// The system DPI, or 96 where it cannot be read.
int32_t systemDpi();
// The DPI of the monitor `point` is on, where Windows can tell it
// (GetDpiForMonitor, Windows 8.1 and later), and otherwise the system DPI:
// the one scale that Windows 7 and 8 apply to every monitor.
int32_t dpiAt(POINT point);
