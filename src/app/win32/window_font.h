#pragma once
// The font of the program's windows and their controls: DEFAULT_GUI_FONT's
// face at the height for the DPI the window is laid out for.

#include <cstdint>

#include "platform/win32/scoped_win.h"

class WindowFont {
public:
    // Makes the font for `dpi` and gives it to every control of `window`;
    // the font it replaces is deleted, now that no control uses it.
    void use(HWND window, int32_t dpi);
    // The font in use: the stock font itself when none could be made.
    HFONT get() const;

private:
    ScopedFont font_;
};
