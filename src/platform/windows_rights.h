#pragma once
// Other applications' windows and the rights of the programs behind them:
// which window lies where, where its client area is, who it belongs to, and
// whether that program runs with more rights than this one.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win_types.h"

namespace platform {

HWND windowFromPoint(POINT screenPoint);  // WindowFromPoint
// ClientToScreen; false, and the point left as it is, when it fails (the
// window is gone).
bool clientToScreen(HWND window, POINT& point);
bool windowExists(HWND window);  // IsWindow
// The top-level window that `window` belongs to (GetAncestor GA_ROOT): itself
// for a top-level one; 0 for no window or one that is gone.
HWND rootWindow(HWND window);
// IsIconic of the window's top-level window: a child of a minimized window is
// minimized with it. False for no window or one that is gone.
bool topLevelMinimized(HWND window);

// Makes the top-level window `window` the foreground one (SetForegroundWindow)
// and tells whether it is, within half a second: Windows lets a program bring
// another's window to the front only while it is itself in front, or was
// given leave; and the change reaches a window of another program's thread
// once that thread has taken it, a moment later under Wine.
bool bringToFront(HWND window);

// Who a window is: its process and thread, and its class. Once a window has
// gone, the system may give its handle to a new one; these tell them apart.
struct WindowIdentity {
    uint32_t processId;
    uint32_t threadId;
    std::string className;
    bool operator==(const WindowIdentity&) const = default;
};
// GetWindowThreadProcessId and GetClassName; nothing for no window or one that is gone.
std::optional<WindowIdentity> windowIdentity(HWND window);

// GetWindowThreadProcessId alone: the window's process and thread, 0 and 0
// once it has gone. The cheap half of windowIdentity, for a moment that
// cannot wait for the class name.
struct WindowOwner {
    uint32_t processId;
    uint32_t threadId;
    bool operator==(const WindowOwner&) const = default;
};
WindowOwner windowOwner(HWND window);

uint32_t windowProcessId(HWND window);  // GetWindowThreadProcessId; 0 once the window is gone
uint32_t currentProcessId();
HWND desktopWindow();  // GetDesktopWindow

struct IntegrityLevel {
    enum class Reading {
        read,        // `level` holds the token's integrity level (its mandatory label's RID)
        unreadable,  // the process exists, its token could not be read
        noProcess,   // no such process
    } reading;
    uint32_t level;
};
IntegrityLevel processIntegrityLevel(uint32_t processId);

}  // namespace platform
