#pragma once
// Where the test page's table of slots lies, in client pixels: the page
// draws it from here and the harness reads the screen from here. Pixels
// only, never scaled for a DPI: a test gives the sizes it wants on the
// monitor the page is on.

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace page {

// NX x NY slots, the first slot's centre at (x, y), the next ones `dx` and
// `dy` further: left of or above the first for a negative spacing, as a grid
// run may go.
struct Grid {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    int nx = 0, ny = 0;
};

// The least spacing the page takes either way: room for a cell with a
// border and a margin around it.
inline constexpr int kLeastSpacing = 8;

inline POINT slotCentre(const Grid& grid, int column, int row) {
    return {grid.x + column * grid.dx, grid.y + row * grid.dy};
}

// The slot's share of the table, the spacing around its centre: the area a
// watcher of the slot looks at.
inline RECT spacingCell(const Grid& grid, int column, int row) {
    const POINT centre = slotCentre(grid, column, row);
    const int width = std::abs(grid.dx), height = std::abs(grid.dy);
    const LONG left = centre.x - width / 2, top = centre.y - height / 2;
    return {left, top, left + width, top + height};
}

// The blank page between neighbouring cells, so that each cell shows its own
// edges as a page's table does.
inline int cellMargin(const Grid& grid) { return std::max(2, std::min(std::abs(grid.dx), std::abs(grid.dy)) / 8); }

// The cell drawn for the slot: its spacing less the margin, about its centre.
inline RECT slotCell(const Grid& grid, int column, int row) {
    const POINT centre = slotCentre(grid, column, row);
    const int margin = cellMargin(grid);
    const int width = std::abs(grid.dx) - margin, height = std::abs(grid.dy) - margin;
    const LONG left = centre.x - width / 2, top = centre.y - height / 2;
    return {left, top, left + width, top + height};
}

// Every slot's spacing together: what the page repaints at once, and what it
// blanks while it loads.
inline RECT tableArea(const Grid& grid) {
    const RECT first = spacingCell(grid, 0, 0), last = spacingCell(grid, grid.nx - 1, grid.ny - 1);
    return {std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
            std::max(first.bottom, last.bottom)};
}

// The pixel height of a label of two Chinese characters (each about as wide
// as it is tall) that fits inside `box` with a little room around it.
inline int labelHeight(const RECT& box) {
    const int width = static_cast<int>(box.right - box.left), height = static_cast<int>(box.bottom - box.top);
    return std::max(1, std::min((height - 4) * 3 / 4, (width - 6) / 2));
}

}  // namespace page
