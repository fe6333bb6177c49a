#include "app/window_keys.h"

#include <algorithm>
#include <cstddef>

#include "app/window_layout.h"

KeyAction keyAction(const KeyPress& press) {
    switch (static_cast<WindowKey>(press.virtualKey)) {
        case WindowKey::tab:
            if (press.ctrl) return KeyAction::pass;
            return press.shift ? KeyAction::focusPrevious : KeyAction::focusNext;
        case WindowKey::escape:
            if (press.shift || press.ctrl || press.alt) return KeyAction::pass;
            return KeyAction::close;
        case WindowKey::t:
            if (!press.ctrl || press.shift || press.alt) return KeyAction::pass;
            return KeyAction::timedStart;
        case WindowKey::g:
            if (!press.ctrl || press.shift || press.alt) return KeyAction::pass;
            return KeyAction::screenTrigger;
        case WindowKey::enter:  // no default button, and Enter does not move the focus
        case WindowKey::f1:     // no help
            return KeyAction::swallow;
    }
    return KeyAction::pass;
}

std::optional<Control> nextFocus(std::optional<Control> current, bool backwards,
                                 const std::function<bool(Control)>& canFocus) {
    const size_t size = kFocusCycle.size();
    const auto at = current ? std::find(kFocusCycle.begin(), kFocusCycle.end(), *current) : kFocusCycle.end();
    // Outside the cycle, one step from just before its start (or after its end).
    size_t index = at != kFocusCycle.end() ? static_cast<size_t>(at - kFocusCycle.begin()) : (backwards ? 0 : size - 1);
    for (size_t step = 0; step < size; ++step) {
        index = (index + (backwards ? size - 1 : 1)) % size;
        if (canFocus(kFocusCycle[index])) return kFocusCycle[index];
    }
    return std::nullopt;
}
