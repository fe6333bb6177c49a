#pragma once
// What a test asks of the click recorder while it runs: messages sent to its
// window, each handled before SendMessage returns.

#include <windows.h>

namespace recorder {

// Paints the slot (--slot) in the colour of wParam (a COLORREF), and logs
//   paint X Y STAMP
// X Y the slot's centre in client coordinates, STAMP the performance counter
// once the paint has reached the screen.
inline constexpr UINT kPaintSlot = WM_APP + 1;
// wParam 1: a one-pixel caret starts blinking through the slot at the
// system's caret rate; 0: it stops and goes.
inline constexpr UINT kBlinkCaret = WM_APP + 2;

}  // namespace recorder
