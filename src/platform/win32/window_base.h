#pragma once
// One way to write a window of this program: an object that owns what its
// window does, reached from the one procedure the system calls.
//
// The system calls a procedure with a window handle; the object is found
// through a pointer kept in the window itself. The pointer is stored at the
// first message that carries it (WM_NCCREATE for a window, WM_INITDIALOG for
// a dialog) and cleared after the last (WM_NCDESTROY), so that no message
// reaches the object before it knows its window or after the window has
// gone. Every message in between goes to the object's handle().

#include "platform/win_types.h"

class WindowBase {
public:
    HWND hwnd() const { return window_; }

protected:
    WindowBase() = default;
    ~WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Registers a class of windows that are WindowBase objects, once; the
    // class's procedure is set here.
    static void registerClass(WNDCLASSEXW windowClass);
    // Creates a window of such a class with this object as its own; its
    // handle, or nullptr when the system would not make it.
    HWND create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& outer,
                HWND parent);
    // A message-only window of class `className` (registered here), made at
    // the first call, on that call's thread, and kept: it gets that thread's
    // sent messages and timers and is never shown. Its handle, or nullptr
    // when the system would not make it.
    HWND messageOnlyWindow(const wchar_t* className);

    // One message; what DefWindowProc answers for a message it leaves.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

class DialogBase {
public:
    HWND hwnd() const { return dialog_; }

protected:
    DialogBase() = default;
    ~DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // Shows the dialog of `dialogTemplate` modally over `owner` and returns
    // once it has ended, with what EndDialog was given.
    INT_PTR runModal(const DLGTEMPLATE* dialogTemplate, HWND owner);

    // One message, WM_INITDIALOG included; FALSE for a message it leaves to
    // the system's dialog procedure.
    virtual INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND dialog_ = nullptr;
};
