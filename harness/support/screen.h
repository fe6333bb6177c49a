#pragma once
// What the screen shows, read back pixel by pixel through GDI, and text as
// GDI draws it, for comparison. Every reading of the screen of the harness,
// its tests, the benchmark and the demonstration is made here.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/poll.h"

namespace e2e {

// What the screen showed inside a rectangle at one moment.
struct Pixels {
    RECT area{};  // screen coordinates, right and bottom exclusive
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;                      // 0x00RRGGBB each, the top row first
    std::chrono::steady_clock::time_point readAt{};  // when the copy of the screen was complete

    // The colour at screen point `p`; CLR_INVALID outside the area.
    COLORREF at(POINT p) const;
};

// A pixel of `rows` as a colour.
inline COLORREF colourOf(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

// What the screen shows inside `area` (screen coordinates) now. Throws
// std::runtime_error when the screen cannot be read, so that a failed reading
// is never taken for what the screen shows.
Pixels screenPixels(const RECT& area);
// The colour of one pixel of the screen now; throws as screenPixels does.
COLORREF screenColour(POINT at);
// Writes `shot` as a 32-bit BMP file at `path` (a Windows path); false if it cannot.
bool saveBmp(const std::wstring& path, const Pixels& shot);

// The smallest rectangle (screen coordinates, right and bottom exclusive)
// that holds every dark pixel the screen shows inside `area`: text drawn in
// black on a light background, say. Nothing when there is no dark pixel.
std::optional<RECT> darkPixelBounds(const RECT& area);

// The same, once two readings in a row find the same dark pixels: the area
// has finished painting. Whatever the last reading found when `limit` runs out.
std::optional<RECT> settledDarkPixelBounds(const RECT& area, milliseconds limit = kPromptly);

// The size of the dark pixels of `text` drawn on one line in black on white
// with `font`: what the same text in the same font shows on the screen.
// Throws std::runtime_error when it cannot be drawn.
SIZE inkSize(const std::wstring& text, HFONT font);

}  // namespace e2e
