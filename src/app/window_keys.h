#pragma once
// The main window's own keys and its Tab cycle, decided from plain values so
// that they can be tested without a window: the Win32 window asks these what
// to do and does it.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/controls.h"

// The virtual-key codes the window reacts to (the values of VK_TAB, ...).
enum class WindowKey : uint32_t {
    tab = 0x09,
    enter = 0x0D,
    escape = 0x1B,
    g = 0x47,  // 'G'
    t = 0x54,  // 'T'
    f1 = 0x70,
};

struct KeyPress {
    uint32_t virtualKey;
    bool shift, ctrl, alt;  // held when the key went down
};

enum class KeyAction {
    pass,           // not the window's: the focused control gets the key
    focusNext,      // Tab
    focusPrevious,  // Shift+Tab
    close,          // Esc closes the window
    timedStart,     // Ctrl+T opens the timed start, whichever control has the focus
    screenTrigger,  // Ctrl+G opens the screen trigger, likewise
    swallow,        // taken and ignored: no default button, no help
};

// What a key pressed in the window or one of its controls does.
KeyAction keyAction(const KeyPress& press);

// Where Tab (or Shift+Tab when `backwards`) moves the focus from `current`:
// the next control of the cycle that `canFocus` (visible and enabled),
// skipping those that cannot. Outside the cycle, Tab starts it at its first
// control and Shift+Tab at its last. Nothing when no control of the cycle can
// take the focus.
std::optional<Control> nextFocus(std::optional<Control> current, bool backwards,
                                 const std::function<bool(Control)>& canFocus);
