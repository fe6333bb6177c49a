#pragma once
// A slot that the click recorder shows when asked, as the programs whose
// slots users race for show one: a grey square that turns another colour on
// command, lights up while the pointer is over it, and can carry a blinking
// one-pixel caret. The screen trigger is tested against it.

#include <windows.h>

class Slot {
public:
    static constexpr COLORREF kGrey = RGB(200, 200, 200);
    static constexpr COLORREF kHover = RGB(232, 232, 255);

    explicit Slot(RECT rect) : rect_(rect) {}

    const RECT& rect() const { return rect_; }
    POINT centre() const { return {(rect_.left + rect_.right) / 2, (rect_.top + rect_.bottom) / 2}; }

    // Its colour from now on, drawn before this returns: on the screen once
    // GdiFlush has returned.
    void setColour(HWND window, COLORREF colour);
    // The pointer moved to client point `at`: the slot lights up while it is
    // inside, and goes back once it leaves (checked on kLeaveTimer, since a
    // pointer that jumps out of the window sends no move here, and Wine tells
    // of leaving only late).
    static constexpr UINT_PTR kLeaveTimer = 2;
    void pointerAt(HWND window, POINT at);
    void checkPointer(HWND window);
    // A caret through the slot's middle column, shown and hidden in turn.
    void toggleCaret(HWND window);
    void hideCaret(HWND window);

    void paint(HDC dc) const;

private:
    void redraw(HWND window) const;

    RECT rect_;
    COLORREF colour_ = kGrey;
    bool hovered_ = false;
    bool caretShown_ = false;
};
