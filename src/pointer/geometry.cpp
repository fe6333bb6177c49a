#include "pointer/geometry.h"

#include "core/wrapping.h"
#include "platform/pointer_input.h"
#include "platform/windows_rights.h"

POINT cursorPosition() {
    // A failed read is no position, least of all (0, 0): read again, and if
    // the pointer still cannot be read, it is where it was last read. There
    // is one pointer, so one last reading of it, whoever read it.
    static POINT last{0, 0};
    constexpr int kReads = 3;
    for (int read = 0; read < kReads; ++read) {
        if (const std::optional<POINT> reading = platform::getCursorPos()) {
            last = *reading;
            break;
        }
    }
    return last;
}

HWND windowUnderCursor() { return platform::windowFromPoint(cursorPosition()); }

POINT clientOrigin(HWND window) {
    POINT origin{0, 0};  // what a failed conversion leaves
    platform::clientToScreen(window, origin);
    return origin;
}

POINT offsetOrigin(HWND window) { return window != nullptr ? clientOrigin(window) : POINT{0, 0}; }

POINT cursorRelativeTo(HWND window) {
    const POINT base = offsetOrigin(window);
    const POINT p = cursorPosition();
    return {wrappingSub(p.x, base.x), wrappingSub(p.y, base.y)};
}
