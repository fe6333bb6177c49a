/*
 * Copies rectangles of the screen into 32-bit pixel arrays and finds the bounds of their dark
 * pixels, both on the screen and in text drawn off screen, so that a test can compare what a
 * window painted with how large GDI draws the same text. screenPixels makes the only reading of
 * the screen, and the other screen functions are built on it. inkSize and darkPixelBounds both use
 * darkBounds, so both apply the same darkness threshold.
 */
#include "support/screen.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/win32/scoped_win.h"

namespace e2e {

namespace {

// Below half the full brightness on each channel: the core of antialiased
// black text, not the grey fringe at its edges nor a 3D edge's light grey.
bool dark(uint32_t pixel) {
    // For example, 0x7F7F7F counts as dark and 0x808080 does not.
    return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80;
}

// The smallest rectangle holding every dark pixel of `width` x `height`
// pixels, top row first, in their own coordinates.
std::optional<RECT> darkBounds(const uint32_t* pixels, int width, int height) {
    std::optional<RECT> bounds;
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            if (!dark(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)])) continue;
            // The first dark pixel seeds the rectangle, and each later one can only widen it. For
            // example, dark pixels at (3,1) and (1,4) give left 1, top 1, right 4 and bottom 5.
            if (!bounds) bounds = RECT{x, y, x + 1, y + 1};
            bounds->left = std::min(bounds->left, x);
            bounds->top = std::min(bounds->top, y);
            bounds->right = std::max(bounds->right, x + 1);
            bounds->bottom = std::max(bounds->bottom, y + 1);
        }
    }
    return bounds;
}

std::string describe(const RECT& r) {
    char text[80];
    std::snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

}  // namespace

COLORREF Pixels::at(POINT p) const {
    // The test uses width and height rather than area.right and area.bottom. An inverted area has
    // zero width and height, so every point falls outside it.
    if (p.x < area.left || p.x >= area.left + width || p.y < area.top || p.y >= area.top + height) return CLR_INVALID;
    return colourOf(
        rows[static_cast<size_t>(p.y - area.top) * static_cast<size_t>(width) + static_cast<size_t>(p.x - area.left)]);
}

Pixels screenPixels(const RECT& area) {
    // Width and height are clamped at zero, so an empty or inverted rectangle yields an empty shot
    // instead of a negative size.
    Pixels shot{area,
                std::max(0, static_cast<int>(area.right - area.left)),
                std::max(0, static_cast<int>(area.bottom - area.top)),
                {},
                {}};
    if (shot.width > 0 && shot.height > 0) {
        const DibSection copy(shot.width, shot.height);
        const ScopedGetDC screen(nullptr);
        if (screen == nullptr || !copy.copyFrom(screen, area.left, area.top)) {
            throw std::runtime_error("cannot read the screen inside " + describe(area));
        }
        // readAt is set after the copy has finished. An empty area still gets a time.
        shot.readAt = std::chrono::steady_clock::now();
        shot.rows.assign(copy.pixels(),
                         copy.pixels() + static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    } else {
        shot.readAt = std::chrono::steady_clock::now();
    }
    return shot;
}

COLORREF screenColour(POINT at) { return screenPixels({at.x, at.y, at.x + 1, at.y + 1}).at(at); }

std::optional<RECT> darkPixelBounds(const RECT& area) {
    const Pixels shot = screenPixels(area);
    std::optional<RECT> bounds = darkBounds(shot.rows.data(), shot.width, shot.height);
    // darkBounds works with (0,0) at the area's top-left corner, so shifting by the area's corner
    // gives screen coordinates.
    if (bounds) OffsetRect(&*bounds, area.left, area.top);
    return bounds;
}

std::optional<RECT> settledDarkPixelBounds(const RECT& area, milliseconds limit) {
    const auto same = [](const std::optional<RECT>& a, const std::optional<RECT>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || EqualRect(&*a, &*b) != FALSE;
    };
    std::optional<RECT> last = darkPixelBounds(area);
    waitUntil(
        [&] {
            const std::optional<RECT> now = darkPixelBounds(area);
            // A reading counts as settled only if it is non-empty and equals the one before it. An
            // area that stays empty therefore runs to `limit`. Each round stores the newest
            // reading in `last`, so the result is the latest reading either way.
            const bool settled = now.has_value() && same(now, last);
            last = now;
            return settled;
        },
        limit);
    return last;
}

SIZE inkSize(const std::wstring& text, HFONT font) {
    SIZE extent{};
    {
        const ScopedGetDC screen(nullptr);
        const ScopedSelectObject screenFont(screen, font);
        GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    }

    // Room around the text for glyphs that reach past their cells.
    const int margin = static_cast<int>(extent.cy);
    // For example, text measuring 40 by 16 gets a margin of 16, a canvas of 72 by 48, and is drawn
    // at (16,16).
    const int width = static_cast<int>(extent.cx) + 2 * margin, height = static_cast<int>(extent.cy) + 2 * margin;
    DibSection canvas(width, height);
    if (!canvas.valid()) throw std::runtime_error("cannot make a picture to draw text in");
    const RECT all{0, 0, width, height};
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        const ScopedSelectObject canvasFont(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), RGB(0, 0, 0));
        TextOutW(canvas.dc(), margin, margin, text.c_str(), static_cast<int>(text.size()));
    }
    GdiFlush();  // GDI may batch the drawing: the pixels are only ours once it is done
    const std::optional<RECT> ink = darkBounds(canvas.pixels(), width, height);
    // Text that draws no dark pixel, such as spaces or an empty string, measures 0 by 0.
    if (!ink) return SIZE{0, 0};
    return SIZE{ink->right - ink->left, ink->bottom - ink->top};
}

bool saveBmp(const std::wstring& path, const Pixels& shot) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = shot.width;
    info.biHeight = -shot.height;  // top row first
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD bytes = static_cast<DWORD>(shot.rows.size() * sizeof(uint32_t));
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + bytes;
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) return false;
    std::fwrite(&header, sizeof(header), 1, file);
    std::fwrite(&info, sizeof(info), 1, file);
    std::fwrite(shot.rows.data(), 1, bytes, file);
    // fclose flushes the buffered writes, so its result decides success.
    return std::fclose(file) == 0;
}

}  // namespace e2e
