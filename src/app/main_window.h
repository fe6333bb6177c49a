#pragma once
// The main window as the rest of the program sees it. The Windows build links
// app/win32/main_window.cpp; the unit tests link a fake.
//
// The window knows nothing of the commands: it raises its events to the
// handlers it is given, and start-up decides what runs on each.

#include <functional>
#include <memory>
#include <string>

#include "app/controls.h"
#include "platform/win_types.h"

// What the window raises, all on the user-interface thread. A handler left
// empty does nothing.
struct MainWindowEvents {
    std::function<void()> 按钮1Clicked;            // the button reports a click (released over it, or Space)
    std::function<void()> 按钮2Clicked;            // the same for 按钮2
    std::function<void()> timedStartRequested;     // Ctrl+T, or the system menu's 定时点击 item
    std::function<void()> screenTriggerRequested;  // Ctrl+G, or the system menu's 变色点击 item
    std::function<void()> aboutRequested;          // the system menu's 关于 Vostrel item
    // The window is enabled again, after a box or a dialog that kept it
    // disabled: what was shown only for that moment goes now.
    std::function<void()> enabledAgain;
    // Esc was pressed while it was the window's hotkey (WM_HOTKEY), and a
    // message loop handled it: a wait that claimed the key is over.
    std::function<void()> escapeHotkey;
};

class MainWindow {
public:
    explicit MainWindow(MainWindowEvents events);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates and shows the window; a window that cannot be created is fatal.
    void open();
    // Runs the message loop while the window exists; returns the quit status.
    int runMessageLoop();
    // Handles the messages already queued, as the loop would, leaving a quit
    // request in the queue. Never waits.
    void processPendingMessages();

    bool exists() const;
    // For what the system ties to a window (a hotkey) and the dialogs it owns; 0 once it is closed.
    HWND handle() const;
    // The field's text as the user sees it, in GBK bytes (code page 936).
    std::string fieldTextGbk(Control field) const;
    void setFieldText(Control field, const std::string& text);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
