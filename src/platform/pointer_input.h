#pragma once
// The pointer and synthetic input: where the pointer is, the screen it moves
// over, and the mouse input injected into the system's input stream.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// GetCursorPos; nothing when it fails (while another desktop has the input:
// the screen is locked, or a UAC prompt is up).
std::optional<POINT> getCursorPos();
void setCursorPos(int32_t x, int32_t y);  // SetCursorPos
// Every position the pointer has been at over the last `ms` milliseconds,
// newest first, from `now` (where getCursorPos has just read it) back to
// where it was when they began: at most out.size() of them
// (GetMouseMovePointsEx keeps the last 64). Returns how many it wrote; 0
// when the system has no record of `now`.
size_t recentPointerPositions(POINT now, uint32_t ms, std::span<POINT> out);

struct Desktop {  // the virtual screen, spanning every display
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};
Desktop virtualDesktop();
// Every display monitor's rectangle in screen coordinates (EnumDisplayMonitors),
// the primary one's from its metrics if they cannot be listed. Never empty.
std::vector<RECT> monitorRects();
bool mouseButtonsSwapped();  // GetSystemMetrics(SM_SWAPBUTTON)

struct MouseInput {  // one MOUSEINPUT of a SendInput call
    int32_t dx;
    int32_t dy;
    uint32_t flags;
};
// SendInput; returns how many of the inputs the system inserted. Fewer than
// `count` means it refused them: the workstation is locked, a UAC prompt is
// up, or the input would reach a program with higher rights.
size_t sendMouseInput(const MouseInput* inputs, size_t count);

}  // namespace platform
