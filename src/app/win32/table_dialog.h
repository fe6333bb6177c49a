#pragma once
// A dialog built from its layout table, modal to the main window: its
// controls made at the size for the DPI of the monitor it is on, laid out
// again when it moves to one of another scale, centred on the main window.
// The dialogs of this program are such dialogs; each adds its own handlers.

#include <cstdint>
#include <string>

#include "app/dialog_layout.h"
#include "app/win32/window_font.h"
#include "platform/win32/window_base.h"

class TableDialog : public DialogBase {
protected:
    explicit TableDialog(const DialogLayout& layout) : layout_(layout) {}
    ~TableDialog() = default;

    // Shows the dialog over the main window and returns once it has ended,
    // with what EndDialog was given.
    INT_PTR runModal();

    // At WM_INITDIALOG: makes the controls, lays them out for the owner's
    // DPI and centres the dialog on its owner.
    void buildControls();
    // At WM_DPICHANGED: the dialog goes where Windows suggests, and its
    // controls and font follow the new DPI.
    void onDpiChanged(WPARAM wParam, LPARAM lParam);

    HWND control(int32_t id) const { return GetDlgItem(hwnd(), id); }
    std::string text(int32_t id) const;  // UTF-8
    // Sets a control's text, only when it differs from what it shows.
    void setText(int32_t id, const std::string& utf8) const;
    int32_t dpi() const { return dpi_; }

private:
    void layOut();

    const DialogLayout& layout_;
    int32_t dpi_ = 96;
    WindowFont font_;
};
