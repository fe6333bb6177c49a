/*
 * Builds a modal dialog from a layout table. runModal gives the system a template holding only the
 * title; on WM_INITDIALOG, handle() makes the controls, sizes them and the dialog for the owner's
 * DPI, centres it on the owner, calls the subclass's onInit and starts a 100 ms timer that drives
 * onTick. Every message passes through handle(), which sends it to the subclass's onCommand,
 * onTick or onMouseLoop and then, unless already answered, to onOther. end() and WM_DESTROY both
 * stop the timer.
 */
#include "app/win32/table_dialog.h"

#include <vector>

#include "app/dialog_placement.h"
#include "app/scaled_layout.h"
#include "app/win32/controls_win32.h"
#include "app/window_dpi.h"
#include "app/window_services.h"
#include "platform/win32/text_win32.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;  // a clock's tenths of a second, a colour ten times a second

// An in-memory dialog template with a title and no controls: they are made
// from the layout table, at the DPI's size, once the dialog exists.
std::vector<WORD> dialogTemplate(const char* titleUtf8) {
    // The style's two words, then zero extended style (two words), no controls, a zero position
    // and size, no menu and the default class: eleven words, followed by the title and its closing
    // zero. The real size comes later from layOut.
    std::vector<WORD> words{LOWORD(kDialogStyle), HIWORD(kDialogStyle), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const wchar_t c : widen(titleUtf8)) words.push_back(c);
    words.push_back(0);
    return words;
}

}  // namespace

INT_PTR TableDialog::runModal() {
    const std::vector<WORD> words = dialogTemplate(layout_.title);
    return DialogBase::runModal(reinterpret_cast<const DLGTEMPLATE*>(words.data()), window_.owner());
}

INT_PTR TableDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            buildControls();
            onInit();
            // Started only after onInit, so the first onTick sees what onInit has shown.
            SetTimer(hwnd(), kTickTimer, kTickMs, nullptr);
            return FALSE;  // onInit has set the focus
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            // Other timers' ticks fall through to onOther.
            if (wParam != kTickTimer) break;
            onTick();
            return TRUE;
        case WM_DPICHANGED:
            onDpiChanged(wParam, lParam);
            return TRUE;
        case WM_ENTERMENULOOP:
        case WM_ENTERSIZEMOVE:
            // break, not return: onOther also sees the loop's start and end messages.
            onMouseLoop(true);
            break;
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE:
            onMouseLoop(false);
            break;
        case WM_DESTROY:
            stopTicks();
            break;
        default:
            break;
    }
    // A message not answered above reaches onOther, whose FALSE leaves it to the system's default
    // handling.
    return onOther(message, wParam, lParam);
}

INT_PTR TableDialog::onOther(UINT, WPARAM, LPARAM) { return FALSE; }

void TableDialog::onMouseLoop(bool) {}

void TableDialog::moveClearOf(const std::vector<POINT>& points) {
    const std::optional<RECT> outer = screenRect();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Without the window's rectangle or its monitor's work area, the dialog stays where it is.
    if (!outer || !GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor)) return;
    // Given the dialog's size, its present top-left and the work area, which leaves out the
    // taskbar; no answer leaves the dialog in place.
    const std::optional<POINT> clear = placeClearOf(points, outer->right - outer->left, outer->bottom - outer->top,
                                                    {outer->left, outer->top}, monitor.rcWork);
    if (clear) SetWindowPos(hwnd(), nullptr, clear->x, clear->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<RECT> TableDialog::screenRect() const {
    RECT outer{};
    if (hwnd() == nullptr || !GetWindowRect(hwnd(), &outer)) return std::nullopt;
    return outer;
}

void TableDialog::end(INT_PTR result) {
    stopTicks();
    EndDialog(hwnd(), result);
}

void TableDialog::endCancelled() {
    end(IDCANCEL);
    window_.swallowEscapePress();
}

void TableDialog::stopTicks() { KillTimer(hwnd(), kTickTimer); }

void TableDialog::showBegun() {
    // Enter now presses IDCANCEL; IDOK is disabled only after the focus has moved off it.
    SendMessageW(hwnd(), DM_SETDEFID, IDCANCEL, 0);
    SetFocus(control(IDCANCEL));
    EnableWindow(control(IDOK), FALSE);
}

void TableDialog::endMouseLoops() {
    EndMenu();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const bool dragged = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE) != 0;
    // Windows ends a drag's loop once it loses the mouse; Wine's ends only on
    // a button's release (or Enter, or Esc, which would put the dialog back).
    ReleaseCapture();
    // Posted only when a move or size loop runs, as read before the capture is released.
    if (dragged) PostMessageW(hwnd(), WM_LBUTTONUP, 0, 0);
}

void TableDialog::buildControls() {
    const HWND owner = GetWindow(hwnd(), GW_OWNER);
    // Taken from the owner when there is one, since the dialog is centred on it.
    dpi_ = windowDpi(owner != nullptr ? owner : hwnd());
    for (const DialogControlLayout& entry : layout_.controls) {
        // Made with an empty rectangle; layOut gives each its place.
        createControl(hwnd(), entry.id, entry.kind, entry.text, RECT{});
    }
    font_.use(hwnd(), dpi_);
    layOut();
    RECT outer{}, ownerRect{};
    GetWindowRect(hwnd(), &outer);
    if (owner != nullptr && GetWindowRect(owner, &ownerRect)) {
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        // Centring: an owner from x 100 to 900 and a dialog 400 wide gives (100 + 900 − 400) / 2 =
        // 300, so both centres are at 500.
        SetWindowPos(hwnd(), nullptr, (ownerRect.left + ownerRect.right - width) / 2,
                     (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Lays the controls out for the dialog's DPI and sizes the dialog around
// them; the frame is what the system draws for the dialog at its DPI.
void TableDialog::layOut() {
    for (const DialogControlLayout& entry : layout_.controls) {
        SetWindowPos(control(entry.id), nullptr, scaledLength(entry.x, dpi_), scaledLength(entry.y, dpi_),
                     scaledLength(entry.width, dpi_), scaledLength(entry.height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT outer{}, client{};
    GetWindowRect(hwnd(), &outer);
    GetClientRect(hwnd(), &client);
    // The frame is measured on the window as it is, so caption and borders at the present DPI are
    // counted: an outer width of 420 over a client width of 400 adds 20.
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    SetWindowPos(hwnd(), nullptr, 0, 0, scaledLength(layout_.clientWidth, dpi_) + frameWidth,
                 scaledLength(layout_.clientHeight, dpi_) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TableDialog::onDpiChanged(WPARAM wParam, LPARAM lParam) {
    const int32_t dpi = LOWORD(wParam);
    // LOWORD holds the new DPI; zero is ignored, leaving the old layout.
    if (dpi == 0) return;
    dpi_ = dpi;
    // The suggested rectangle sets the position; layOut then resizes with SWP_NOMOVE, keeping that
    // top-left.
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    font_.use(hwnd(), dpi_);
    layOut();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

std::string TableDialog::text(int32_t id) const { return narrow(windowText(control(id))); }

void TableDialog::setText(int32_t id, const std::string& utf8) const {
    setWindowTextIfChanged(control(id), widen(utf8));
}
