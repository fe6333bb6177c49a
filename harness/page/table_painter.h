#pragma once
// Draws the test page: its table of slots in one look at a time, and its
// refresh button.

#include <windows.h>

#include <optional>

#include "page/page_looks.h"
#include "page/table_layout.h"
#include "platform/win32/scoped_win.h"

namespace page {

class TablePainter {
public:
    TablePainter(const Grid& grid, std::optional<RECT> button);

    // The whole table in `look`, drawn into `dc` (the window's) in one copy:
    // a watcher never sees a table half changed from one look to another,
    // nor a flash of the page colour between two looks.
    void paintTable(HDC dc, Look look) const;
    // The refresh button, drawn as a push button with its label.
    void paintButton(HDC dc) const;

private:
    void paintCell(HDC dc, const RECT& cell, Look look) const;

    Grid grid_;
    std::optional<RECT> button_;
    ScopedFont labelFont_;
    ScopedFont buttonFont_;
};

}  // namespace page
