#pragma once
// What the run's marks look like, drawn into the pixels that the overlay
// windows show, and those pixels cut into windows that the system can shape.
//
// A mark is a square ring around its point: a vivid body between two thin dark
// edges, so that it shows on light and dark targets alike, with the point's
// own pixel left clear. It is about 7 px across at 96 DPI and grows with the
// DPI of the monitor it is on. The client origin's body has a colour of its
// own, and so has a refresh start's button.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/run_marks.h"
#include "platform/win_types.h"

// Pixels as a 32-bit top-down DIB holds them: 0x00RRGGBB.
namespace mark_colour {
// The colour key: the overlay windows show what lies below wherever they hold
// it. No mark pixel has this colour.
inline constexpr uint32_t kClear = 0x00FF00FF;
inline constexpr uint32_t kEdge = 0x00000000;
inline constexpr uint32_t kGridBody = 0x0000E600;
inline constexpr uint32_t kOriginBody = 0x0000A0FF;
inline constexpr uint32_t kRefreshButtonBody = 0x00FF8C00;  // orange: clicked before the run, not by it
}  // namespace mark_colour

enum class MarkKind { grid, clientOrigin, refreshButton };

// The mark's width and height in pixels for a monitor of `dpi`: odd, so that
// its point is its centre pixel. A DPI below 96 (or unknown, 0) counts as 96.
int32_t markDiameter(uint32_t dpi);

// One mark's pixels, markDiameter(dpi) square, top row first; its centre
// pixel is the marked point.
std::vector<uint32_t> markPixels(MarkKind kind, uint32_t dpi);

struct MonitorDpi {
    RECT rect;  // screen coordinates
    uint32_t dpi;
};

// Every monitor with the DPI its marks are drawn for: its own where the
// system tells it, else the system's.
std::vector<MonitorDpi> monitorDpis();

// The marks drawn on a canvas that spans them all; every other pixel is clear.
struct MarkCanvas {
    POINT origin{0, 0};  // screen point of the canvas's top-left pixel
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // top row first
};

// Each mark at the size for the monitor its point is on. A point on no
// monitor could not be seen: it gets no mark. Every marked point's own pixel
// stays clear, even where a neighbour's ring reaches over it.
MarkCanvas drawMarks(const RunMarks& marks, std::span<const MonitorDpi> monitors);

// Wine shapes a colour-keyed window with one X request holding a rectangle
// for every run of shown pixels in each row, where runs of neighbouring rows
// that match are merged into one, and a request of more than 32,765
// rectangles ends the program. The runs are never fewer than the rectangles.
// Every window costs Wine and the display a while to show and to remove, so
// the windows are as few as that allows.
inline constexpr size_t kMaxShapeRuns = 32000;

// The canvas cut into horizontal strips, one window each (screen rectangles,
// top first): each strip holds at most `maxRuns` runs of shown pixels over its
// rows, and is trimmed to the pixels it shows. Together they show every mark
// pixel; rows that show nothing belong to no strip. A single row of more runs
// than `maxRuns` is a strip of its own.
std::vector<RECT> markStrips(const MarkCanvas& canvas, size_t maxRuns = kMaxShapeRuns);
