/*
 * Keeps the slot's colour, hover and caret state and repaints it at once on every change. While
 * hovered, a 20 ms timer drives checkPointer, which reads the real cursor position.
 */
#include "recorder/slot.h"

#include "platform/win32/scoped_win.h"

void Slot::setColour(HWND window, COLORREF colour) {
    colour_ = colour;
    redraw(window);
}

void Slot::pointerAt(HWND window, POINT at) {
    const bool inside = PtInRect(&rect_, at) != FALSE;
    // Only crossing the edge sets or kills the timer and repaints.
    if (inside == hovered_) return;
    hovered_ = inside;
    if (inside) {
        SetTimer(window, kLeaveTimer, 20, nullptr);
    } else {
        KillTimer(window, kLeaveTimer);
    }
    redraw(window);
}

void Slot::checkPointer(HWND window) {
    POINT at{};
    if (!GetCursorPos(&at) || !ScreenToClient(window, &at)) return;
    pointerAt(window, at);
}

void Slot::toggleCaret(HWND window) {
    caretShown_ = !caretShown_;
    redraw(window);
}

void Slot::hideCaret(HWND window) {
    if (!caretShown_) return;
    caretShown_ = false;
    redraw(window);
}

void Slot::paint(HDC dc) const {
    // Hover overrides the set colour, which shows again once the pointer leaves.
    const ScopedBrush fill(CreateSolidBrush(hovered_ ? kHover : colour_));
    FillRect(dc, &rect_, fill.get());
    if (caretShown_) {
        // For a slot from 10 to 30, the caret is column 20.
        const LONG middle = (rect_.left + rect_.right) / 2;
        const RECT caret{middle, rect_.top, middle + 1, rect_.bottom};
        FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

// At once, not at the next WM_PAINT: a test times the change from here.
void Slot::redraw(HWND window) const {
    const ScopedGetDC dc(window);
    if (dc == nullptr) return;
    paint(dc);
    GdiFlush();
}
