#pragma once
// The steps the tests of Vostrel's dialogs share: a dialog opened with its
// key, and its layout and texts checked against a table written out here,
// not taken from the program.

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "support/vostrel.h"

namespace e2e {

struct ExpectedDialogControl {
    const char* name;
    int id;
    const char* className;
    int x, y, width, height;  // at 100 %, relative to the client area
};

struct ExpectedDialog {
    std::span<const ExpectedDialogControl> controls;
    int clientWidth, clientHeight;  // at 100 %
    std::vector<int> labels;        // the labels whose text is drawn
    int tickingLabel;               // redrawn ten times a second, or 0
};

// Brings the main window forward and presses Ctrl+`key`; returns the dialog
// titled `title` once the control `focused` in it has the focus, or nullptr.
HWND openDialogWithKey(const Vostrel& app, char key, const wchar_t* title, int focused);
HWND dialogControl(HWND dialog, int id);
// Before the first capture, Ctrl+`key` opens no dialog `title`: an
// information box says `text`, and the window works again once it is gone.
void expectCaptureAskedForFirst(const Vostrel& app, char key, const wchar_t* title, const std::string& text);

// The dialog dragged by its title bar, as a hand drags it: the button pressed
// on the title and the pointer moved until the dialog's move loop runs, the
// button still held. Lets it go as it ends, if the run has not ended the
// drag already; `began` says whether the loop ran.
class DialogDrag {
public:
    explicit DialogDrag(HWND dialog);
    ~DialogDrag();
    DialogDrag(const DialogDrag&) = delete;
    DialogDrag& operator=(const DialogDrag&) = delete;

    bool began() const { return began_; }

private:
    bool began_ = false;
};

// The dialog's controls at `dpi`: each length of the 100 % table scaled by
// dpi / 96 (exact at 96 and 144), and the client area around them.
void expectDialogLayoutAt(HWND dialog, const ExpectedDialog& expected, int dpi);
// Each label's drawn text lies inside its box: text wider or taller than the
// box would be cut off at its edge.
void expectDialogTextsInsideTheirBoxes(HWND dialog, const ExpectedDialog& expected);

}  // namespace e2e
