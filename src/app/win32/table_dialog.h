#pragma once
// A dialog built from its layout table, modal to the main window: its
// controls made at the size for the DPI of the monitor it is on, laid out
// again when it moves to one of another scale, centred on the main window.
// The dialogs of this program are such dialogs; each adds its own handlers
// for what it shows at its start and ten times a second, and for its buttons.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_layout.h"
#include "app/win32/window_font.h"
#include "app/window_services.h"
#include "platform/win32/window_base.h"

class TableDialog : public DialogBase {
protected:
    TableDialog(const DialogLayout& layout, const WindowServices& window) : layout_(layout), window_(window) {}
    ~TableDialog() = default;

    // Shows the dialog over the main window and returns once it has ended,
    // with what EndDialog was given.
    INT_PTR runModal();

    // Its controls are made, laid out for the owner's DPI, and the dialog
    // centred on its owner: what it shows first, and where the focus goes.
    virtual void onInit() = 0;
    virtual void onCommand(int32_t control, WORD notification) = 0;
    // Ten times a second, from its start until it ends.
    virtual void onTick() = 0;
    // Any other message; FALSE to leave it to the system.
    virtual INT_PTR onOther(UINT message, WPARAM wParam, LPARAM lParam);
    // A menu's or a drag's loop of the dialog begins (`held`) or ends: while
    // one runs, it holds the mouse, and a click made meanwhile would end it
    // instead of reaching its point.
    virtual void onMouseLoop(bool held);

    // Ends the dialog with `result`: its ticks stop at once.
    void end(INT_PTR result);
    // Ends it for 取消, Esc or the close button: a held Esc must not go on to
    // the main window, whose Esc closes it.
    void endCancelled();
    void stopTicks();
    // What began on 开始 (IDOK) is under way: 取消 (IDCANCEL) takes the
    // focus and Enter, and 开始 is disabled.
    void showBegun();
    // Ends a menu's or a drag's loop of the dialog, which holds the mouse
    // (a click made meanwhile would end it instead of reaching its point),
    // so that the loop returns.
    void endMouseLoops();
    // Moves the dialog where it covers none of `points`, nearest to where it
    // is, on its monitor; where it is when no such place is there.
    void moveClearOf(const std::vector<POINT>& points);
    // Where the dialog is on the screen now; nothing before it exists.
    std::optional<RECT> screenRect() const;

    HWND control(int32_t id) const { return GetDlgItem(hwnd(), id); }
    std::string text(int32_t id) const;  // UTF-8
    // Sets a control's text, only when it differs from what it shows.
    void setText(int32_t id, const std::string& utf8) const;
    int32_t dpi() const { return dpi_; }

private:
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) final;
    void buildControls();
    // At WM_DPICHANGED: the dialog goes where Windows suggests, and its
    // controls and font follow the new DPI.
    void onDpiChanged(WPARAM wParam, LPARAM lParam);
    void layOut();

    const DialogLayout& layout_;
    const WindowServices& window_;  // of the main window, which owns the dialog
    int32_t dpi_ = 96;
    WindowFont font_;
};
