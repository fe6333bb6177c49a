#pragma once
// Read-only questions to the desktop about the pointer and windows. Every call
// asks anew, since pointer and windows move at any time; only a pointer that
// cannot be read at all is answered from what was read before.

#include "platform/win_types.h"

// The pointer's position. A read that fails is made again, and if the
// pointer still cannot be read, this is where it was last read.
POINT cursorPosition();
// The innermost window under the pointer, possibly another application's control.
HWND windowUnderCursor();
// Screen position of the client area's top-left corner of `window` (not 0).
POINT clientOrigin(HWND window);
// Where offsets relative to `window` start on the screen: its client origin,
// or the screen's own origin when `window` is 0.
POINT offsetOrigin(HWND window);
// Pointer position relative to the client origin of `window`; the screen
// position when `window` is 0. The pointer is read after the client origin.
POINT cursorRelativeTo(HWND window);
