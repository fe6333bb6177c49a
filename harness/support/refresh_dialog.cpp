/*
 * Makes the refresh choices in the open dialog through the controls a user would use. Each click
 * is followed by polling the dialog until it shows the result, and the first one that does not
 * show ends the function with a message saying what did not happen. The three fields are then
 * typed without a check, and "" means every step went through.
 */
#include "support/refresh_dialog.h"

#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/vostrel.h"

namespace e2e {

namespace {

bool ticked(HWND dialog, int box) { return IsDlgButtonChecked(dialog, box) == BST_CHECKED; }

// Ticks a check box or chooses a radio button, unless it is already: the
// dialog shows the choices made last while the program runs.
bool tick(HWND dialog, int box) {
    // Clicking an already ticked check box would untick it, so a box that is already ticked counts
    // as done.
    if (ticked(dialog, box)) return true;
    return clickWindow(GetDlgItem(dialog, box)) && waitUntil([&] { return ticked(dialog, box); }, kPromptly);
}

bool enabled(HWND dialog, int control) {
    return waitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE; }, kPromptly);
}

}  // namespace

std::string chooseRefresh(HWND dialog, const RefreshChoice& choice, std::optional<POINT> button, POINT restingPoint) {
    if (!tick(dialog, 刷新勾)) return "the check box did not take the click";
    if (!enabled(dialog, 间隔框)) return "the refresh's fields stay greyed once it is chosen";
    if (!tick(dialog, choice.byButton ? 点按钮 : 按F5)) return "the way to refresh did not take the click";
    if (choice.byButton) {
        if (!button) return "no button to capture";
        if (!enabled(dialog, 取刷新按钮) || !clickWindow(GetDlgItem(dialog, 取刷新按钮)))
            return "取刷新按钮 not clicked";
        // The pointer moves onto the page's button only after 取刷新按钮 has been clicked, and it
        // leaves the button whether or not the capture was taken.
        movePointer(*button);
        const bool taken = waitUntil([&] { return windowText(GetDlgItem(dialog, 按钮行)).starts_with("刷新按钮 ("); },
                                     Vostrel::kCaptureWait + kPromptly);
        movePointer(restingPoint);
        if (!taken) return "the button was not captured: " + windowText(GetDlgItem(dialog, 按钮行));
    }
    setWindowText(GetDlgItem(dialog, 间隔框), choice.interval);
    setWindowText(GetDlgItem(dialog, 期限框), choice.deadline);
    setWindowText(GetDlgItem(dialog, 稳定框), choice.stable);
    return {};
}

}  // namespace e2e
