#include "app/win32/window_font.h"

#include "app/scaled_layout.h"
#include "core/display_dpi.h"

void WindowFont::use(HWND window, int32_t dpi) {
    // The stock font is made for the system DPI.
    LOGFONTW face{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
    face.lfHeight = scaledFontHeight(face.lfHeight, dpi, systemDpi());
    // lfWidth 0 lets the face's own proportions follow the height.
    face.lfWidth = 0;
    ScopedFont font(CreateFontIndirectW(&face));
    std::swap(font_, font);
    const HFONT used = get();
    EnumChildWindows(
        window,
        [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(used));
    // `font`, the one replaced, goes here, now that no control uses it.
}

HFONT WindowFont::get() const { return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
