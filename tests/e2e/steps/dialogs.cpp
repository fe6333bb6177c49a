/*
 * Test steps for the program's dialogs: opening one by its Ctrl shortcut and waiting for a given
 * control to take focus, checking that a shortcut pressed before a capture brings the information
 * box instead, comparing each control's class and rectangle with a layout scaled by DPI, checking
 * that drawn text stays inside each label, and dragging a dialog by its caption. The steps drive
 * the program with synthesized input and poll for each result within kPromptly. A DialogDrag
 * presses in its constructor and releases in its destructor, so the drag lasts as long as the
 * object does.
 */
#include "steps/dialogs.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/screen.h"

namespace e2e {

// Returns null as soon as any step fails within kPromptly: the edit field never takes focus, no
// dialog with that title appears, or the named control never gets focus.
HWND openDialogWithKey(const Vostrel& app, char key, const wchar_t* title, int focused) {
    // A click in a field, as a user would: under Wine with no window manager,
    // the keyboard focus is not reliably back in the window after a box, and
    // SetForegroundWindow alone may leave it elsewhere.
    if (!clickWindow(app.control(编辑框1))) return nullptr;
    if (!waitUntil([&] { return GetForegroundWindow() == app.window() && app.focusedControl() == 编辑框1; },
                   kPromptly)) {
        return nullptr;
    }
    pressKey(key, {VK_CONTROL});
    const HWND dialog = waitForWindow(app.process().id(), L"#32770", title, kPromptly);
    if (dialog == nullptr) return nullptr;
    const HWND control = GetDlgItem(dialog, focused);
    // Waiting for that control to have focus lets the caller type straight into the dialog once it
    // is returned.
    if (!waitUntil([&] { return focusedWindow(threadOf(dialog)) == control; }, kPromptly)) return nullptr;
    return dialog;
}

HWND dialogControl(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void expectCaptureAskedForFirst(const Vostrel& app, char key, const wchar_t* title, const std::string& text) {
    pressKey(key, {VK_CONTROL});
    const auto box = app.waitForMessageBox(kPromptly);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, "信息：");
    EXPECT_EQ(box->text, text);
    // Asked for a capture first, the dialog with that title must not have opened at all.
    EXPECT_EQ(findWindow(app.process().id(), L"#32770", title), nullptr);
    dismissMessageBox(box->window);
    // Waiting for the main window to be enabled again means the next step's input is not sent
    // while the box still holds it disabled.
    ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }, kPromptly));
}

void expectDialogLayoutAt(HWND dialog, const ExpectedDialog& expected, int dpi) {
    // Lengths are given in 96-DPI units and truncated by integer division; at 144 DPI a width of
    // 50 becomes 50 * 144 / 96 = 75.
    const auto at = [&](int length) { return length * dpi / 96; };
    for (const ExpectedDialogControl& control : expected.controls) {
        SCOPED_TRACE(control.name);
        const HWND window = dialogControl(dialog, control.id);
        ASSERT_NE(window, nullptr);
        EXPECT_STRCASEEQ(className(window).c_str(), control.className);
        const RECT rect = rectInParent(window);
        EXPECT_EQ(rect.left, at(control.x));
        EXPECT_EQ(rect.top, at(control.y));
        EXPECT_EQ(rect.right - rect.left, at(control.width));
        EXPECT_EQ(rect.bottom - rect.top, at(control.height));
    }
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, at(expected.clientWidth));
    EXPECT_EQ(client.bottom, at(expected.clientHeight));
}

void expectDialogTextsInsideTheirBoxes(HWND dialog, const ExpectedDialog& expected) {
    for (const int id : expected.labels) {
        const HWND label = dialogControl(dialog, id);
        SCOPED_TRACE(windowText(label));
        const RECT box = windowRect(label);
        // A line redrawn ten times a second never settles, and a look may
        // fall between its erase and its new text: take the first look that
        // finds the text.
        const std::optional<RECT> text =
            id == expected.tickingLabel
                ? waitForValue([&] { return darkPixelBounds(box); },
                               [](const std::optional<RECT>& bounds) { return bounds.has_value(); }, kPromptly)
                : settledDarkPixelBounds(box);
        ASSERT_TRUE(text.has_value()) << "no text drawn";
        EXPECT_GE(text->left, box.left);
        // The dark pixels may start on the box's left and top edges but must end strictly before
        // its right and bottom ones.
        EXPECT_LT(text->right, box.right);
        EXPECT_GE(text->top, box.top);
        EXPECT_LT(text->bottom, box.bottom);
    }
}

DialogDrag::DialogDrag(HWND dialog) {
    const RECT outer = windowRect(dialog);
    // The press lands at the middle of the title bar, half a caption height plus two pixels below
    // the window's top edge.
    const POINT caption{(outer.left + outer.right) / 2, outer.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    const platform::Desktop desktop = platform::virtualDesktop();
    INPUT press[] = {mouseInput(caption, desktop, 0), mouseInput(caption, desktop, MOUSEEVENTF_LEFTDOWN)};
    SendInput(2, press, sizeof(INPUT));
    const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    int step = 0;
    // Each poll moves the cursor a further 4 px right and 2 px down, so the press becomes a drag;
    // began_ records whether the dialog's thread entered its move-size loop in time.
    began_ = waitUntil(
        [&] {
            ++step;
            INPUT move = mouseInput({caption.x + 4 * step, caption.y + 2 * step}, desktop, 0);
            SendInput(1, &move, sizeof(INPUT));
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE) != 0;
        },
        kPromptly);
}

DialogDrag::~DialogDrag() {
    // The release happens at the cursor's current position, whether or not the drag ever began.
    INPUT release = mouseInput(cursorPosition(), platform::virtualDesktop(), MOUSEEVENTF_LEFTUP);
    SendInput(1, &release, sizeof(INPUT));
}

}  // namespace e2e
