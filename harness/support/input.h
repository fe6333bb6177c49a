#pragma once
// Real input, as a user gives it: key presses and mouse clicks injected into
// the system's input stream (SendInput), and the pointer moved.

#include <windows.h>

#include <initializer_list>

#include "platform/pointer_input.h"
#include "platform/win32/scoped_win.h"
#include "support/poll.h"

namespace e2e {

// Presses and releases `key` while `modifiers` (VK_SHIFT, VK_CONTROL, VK_MENU)
// are held, all in one injection; goes to whichever window has the focus.
void pressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// A key held down until release() or the end of the object, as a keyboard
// holds it: pressed again every few milliseconds (a keyboard repeats a held
// key too). Under Wine that matters: Wine takes its key state afresh from the
// X server whenever the pointer enters one of its windows, which every
// injected pointer move does, and X knows nothing of a key pressed by
// SendInput, so a single press is let go within a click.
class HeldKey {
public:
    explicit HeldKey(WORD key);
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    ~HeldKey();
    // Stops the repeats, then lets the key go up.
    void release();

private:
    static DWORD WINAPI repeat(void* self);
    WORD key_;
    ScopedHandle stop_;    // set to end the repeats
    ScopedHandle thread_;  // made after stop_, which it waits on
};

// Absolute mouse input at a screen point of `desktop`, mapped to exactly that
// pixel as the program maps its clicks.
INPUT mouseInput(POINT screen, const platform::Desktop& desktop, DWORD flags);

// One left click at a screen point: the pointer moves there, the button goes
// down and up, all in one injection with the position carried in each input.
void click(POINT screen);
// A click at the centre of a window (a control, say), if that point shows the
// window; false, and no click, when another window lies over it.
bool clickWindow(HWND window);

// What became of a click on a push button (clickButton).
struct ButtonClick {
    enum class Outcome {
        clicked,      // the button took the press, and got the release
        notShown,     // no input made: another window lies over the button's
                      // centre, or the button is disabled, or already held down
        pressMissed,  // the press went elsewhere; the release went after it
    };
    Outcome outcome;
    // With pressMissed, the window of the button's thread that held the mouse
    // capture when the wait ran out; nullptr for none.
    HWND capture = nullptr;
};
// A left click on a push button that is known to have reached it, or known
// not to have. A window said to be on top may still be below another for a
// moment, where the input is routed (under Wine with no window manager, the
// X server's stacking lags behind Wine's), so a click at a point that showed
// the button may land on the window over it. A pressed push button takes the
// mouse capture, so the press goes in alone at the button's centre, the
// button's thread is watched until the button holds the capture (up to
// `limit`), and only then goes the release, which the capture routes to the
// button wherever it lies. A press that went elsewhere is released all the
// same, so that no button is left down; whether to click again is the
// caller's call, on what the other window saw. Best with the pointer on the
// button already, and the button shown there for a while: under Wine a
// pointer arriving over a window the X server still stacks on top can raise
// that window again, and a press that came with the pointer is then lost.
ButtonClick clickButton(HWND button, milliseconds limit = kPromptly);

POINT cursorPosition();
// Waits until the system reports the pointer at `screen`; returns where it
// was last read, there or not.
POINT waitForPointerAt(POINT screen, milliseconds limit = kPromptly);
// Moves the pointer and waits until the system reports it there; false if it
// did not get there within `limit`.
bool movePointer(POINT screen, milliseconds limit = kPromptly);

}  // namespace e2e
