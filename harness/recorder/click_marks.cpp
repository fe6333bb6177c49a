/*
 * Records every press with its running number and draws those marks. add stores each mark with the
 * rectangle it paints and invalidates just that rectangle; the window's WM_PAINT then calls paint,
 * which draws only that window's marks that meet the update area.
 */
#include "recorder/click_marks.h"

#include <algorithm>
#include <string>

#include "platform/win32/scoped_win.h"
#include "recorder/mark_style.h"

using recorder::kMarkColour;
using recorder::kMarkRadius;

// font_ is declared before measuring_ and measuringFont_, so it already exists when the measuring
// context selects it.
ClickMarks::ClickMarks()
    // Bold and a little larger than the dialog font, to read in a screenshot.
    : font_(CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg 2")),
      pen_(CreatePen(PS_SOLID, 1, kMarkColour)), brush_(CreateSolidBrush(kMarkColour)), measuring_(nullptr),
      measuringFont_(measuring_, font_.get()) {}

RECT ClickMarks::boundsOf(POINT at, int number) const {
    const std::wstring text = std::to_wstring(number);
    SIZE size{};
    GetTextExtentPoint32W(measuring_, text.c_str(), static_cast<int>(text.size()), &size);
    const LONG textLeft = at.x + kMarkRadius + 1, textTop = at.y + 1;
    // At (100, 50), with a number 14 x 16 pixels, the bounds run from (96, 46) to (119, 67): the
    // number reaches past the dot to the right and below.
    return {at.x - kMarkRadius, at.y - kMarkRadius, std::max(at.x + kMarkRadius + 1, textLeft + size.cx),
            std::max(at.y + kMarkRadius + 1, textTop + size.cy)};
}

void ClickMarks::add(HWND window, POINT at) {
    const auto same = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& mark) {
        return mark.window == window && mark.at.x == at.x && mark.at.y == at.y;
    });
    if (same != marks_.end()) {
        InvalidateRect(window, &same->bounds, TRUE);  // the old number goes
        marks_.erase(same);
    }
    // A braced list is evaluated in order, so boundsOf sees the incremented count; a repeated
    // point still takes the next number.
    const Mark mark{window, at, ++clicks_, boundsOf(at, clicks_)};
    marks_.push_back(mark);
    InvalidateRect(window, &mark.bounds, TRUE);
}

void ClickMarks::paint(HWND window, HDC dc, const RECT& area) const {
    const ScopedSelectObject pen(dc, pen_.get()), brush(dc, brush_.get()), font(dc, font_.get());
    SetTextColor(dc, kMarkColour);
    SetBkMode(dc, TRANSPARENT);
    for (const Mark& mark : marks_) {
        RECT overlap{};
        if (mark.window != window || !IntersectRect(&overlap, &mark.bounds, &area)) continue;
        // The +1 gives a box of 2 * radius + 1 pixels centred on the point, the same span boundsOf
        // reserves.
        Ellipse(dc, mark.at.x - kMarkRadius, mark.at.y - kMarkRadius, mark.at.x + kMarkRadius + 1,
                mark.at.y + kMarkRadius + 1);
        const std::wstring text = std::to_wstring(mark.number);
        TextOutW(dc, mark.at.x + kMarkRadius + 1, mark.at.y + 1, text.c_str(), static_cast<int>(text.size()));
    }
}
