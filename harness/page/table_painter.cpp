/*
 * Paints the test page's table of slots in one look, plus its optional refresh button. The
 * constructor sizes the label font by the grid's first cell and makes a button font only when a
 * button rectangle is given. paintTable fills an off-screen bitmap the size of the table area with
 * the page colour, has paintCell draw every cell onto it, then copies it to the window in one
 * BitBlt.
 */
#include "page/table_painter.h"

#include <cwchar>

namespace page {

namespace {

// A font of Chinese characters `height` pixels tall, without antialiasing:
// each look then has exactly its own colours on the screen, and a pixel of a
// label is plainly the label's or the cell's.
ScopedFont labelFont(int height) {
    // A negative height asks for the characters' own height rather than the cell height with its
    // leading.
    return ScopedFont(CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Microsoft YaHei"));
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    const ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void frame(HDC dc, const RECT& rect, COLORREF colour) {
    const ScopedBrush brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.get());
}

// `box` is taken by value because DrawTextW wants a writable rectangle; transparent mode leaves
// the cell's fill showing around the strokes.
void label(HDC dc, HFONT font, RECT box, const wchar_t* text, COLORREF colour) {
    const ScopedSelectObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, static_cast<int>(std::wcslen(text)), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

TablePainter::TablePainter(const Grid& grid, std::optional<RECT> button)
    : grid_(grid), button_(button), labelFont_(labelFont(labelHeight(slotCell(grid, 0, 0)))) {
    // Without a button, buttonFont_ stays empty; paintButton returns before it would use it.
    if (button_) buttonFont_ = labelFont(labelHeight(*button_));
}

void TablePainter::paintTable(HDC dc, Look look) const {
    const RECT area = tableArea(grid_);
    const int width = static_cast<int>(area.right - area.left), height = static_cast<int>(area.bottom - area.top);
    const DibSection canvas(width, height);
    // With no bitmap nothing is drawn, and the window keeps what it showed.
    if (!canvas.valid()) return;
    const RECT all{0, 0, width, height};
    fill(canvas.dc(), all, kPageColour);
    if (look != Look::blank) {
        for (int column = 0; column < grid_.nx; ++column) {
            for (int row = 0; row < grid_.ny; ++row) {
                RECT cell = slotCell(grid_, column, row);
                // A cell's rectangle is in window coordinates, the canvas starts at the area's
                // corner: with the area at (40, 60), a cell at (50, 70) lands at (10, 10).
                OffsetRect(&cell, -area.left, -area.top);
                paintCell(canvas.dc(), cell, look);
            }
        }
    }
    BitBlt(dc, area.left, area.top, width, height, canvas.dc(), 0, 0, SRCCOPY);
}

void TablePainter::paintCell(HDC dc, const RECT& cell, Look look) const {
    switch (look) {
        case Look::closed:
            fill(dc, cell, kClosedFill);
            frame(dc, cell, kClosedBorder);
            label(dc, labelFont_.get(), cell, kClosedLabel, kClosedText);
            return;
        case Look::open:
            fill(dc, cell, kOpenFill);
            frame(dc, cell, kOpenBorder);
            label(dc, labelFont_.get(), cell, kOpenLabel, kOpenText);
            return;
        case Look::half:
            // Only the border: the page colour already filled behind it shows through.
            frame(dc, cell, kClosedBorder);
            return;
        case Look::blank:
            return;
    }
}

void TablePainter::paintButton(HDC dc) const {
    if (!button_) return;
    // A copy, since DrawFrameControl takes a writable rectangle; the label is centred in the
    // original.
    RECT face = *button_;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
    label(dc, buttonFont_.get(), *button_, kRefreshLabel, GetSysColor(COLOR_BTNTEXT));
}

}  // namespace page
