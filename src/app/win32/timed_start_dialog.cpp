// The dialog 定时点击: modal to the main window, built from its layout table
// for the DPI of the monitor it is on. What it says and does is TimedStartModel's
// (app/timed_start_model.h); this file only shows it.

#include "app/timed_start_dialog.h"

#include <vector>

#include "app/main_window.h"
#include "app/scaled_layout.h"
#include "app/timed_start_layout.h"
#include "app/window_dpi.h"
#include "app/window_services.h"
#include "platform/win32/text_win32.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;  // the clock's line shows tenths of a second
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

int id(TimedStartControl control) { return static_cast<int>(control); }

// An in-memory dialog template with no controls: they are made from the
// layout table, at the DPI's size, once the dialog exists.
std::vector<WORD> dialogTemplate() {
    std::vector<WORD> words{LOWORD(kDialogStyle), HIWORD(kDialogStyle), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const wchar_t c : std::wstring(L"定时点击")) words.push_back(c);
    words.push_back(0);
    return words;
}

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ControlClass controlClass(TimedStartControlKind kind) {
    switch (kind) {
        case TimedStartControlKind::edit:
            return {L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case TimedStartControlKind::defaultButton:
            return {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
        case TimedStartControlKind::button:
            return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
        case TimedStartControlKind::label:
            break;
    }
    return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
}

class TimedStartDialog final : public TimedStartView {
public:
    explicit TimedStartDialog(const TimedStartEvents& events) : start_(events, *this) {}
    ~TimedStartDialog() {
        if (font_ != nullptr) DeleteObject(font_);
    }

    bool handedOver() const { return start_.handedOver(); }
    int64_t setTime() const { return start_.setTime(); }

    void run() {
        const std::vector<WORD> words = dialogTemplate();
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                mainWindowHandle(), procedure, reinterpret_cast<LPARAM>(this));
    }

    // The hand-over: the dialog goes at once, whichever loop is running. A
    // menu or a drag of the dialog holds the mouse: both are ended, so that
    // their loops return, and then the dialog's, before the run.
    void close() override {
        KillTimer(dialog_, kTickTimer);
        EndMenu();
        ReleaseCapture();
        EndDialog(dialog_, IDOK);
    }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onInit();
    void onCommand(int control, WORD notification);
    void onDpiChanged(int dpi, const RECT* suggested);
    void layOut(int dpi);
    void useFontFor(int dpi);
    void showLines();
    HWND control(TimedStartControl c) const { return GetDlgItem(dialog_, id(c)); }
    std::string fieldText() const;
    void setText(TimedStartControl c, const std::string& text) const;

    TimedStartModel start_;
    HWND dialog_ = nullptr;
    int dpi_ = kLayoutDpi;
    HFONT font_ = nullptr;
};

INT_PTR CALLBACK TimedStartDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TimedStartDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
        self->onInit();
        return FALSE;  // the focus is set: on the field
    }
    auto* self = reinterpret_cast<TimedStartDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
}

INT_PTR TimedStartDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (wParam == kTickTimer) showLines();
            return TRUE;
        case WM_DPICHANGED:
            onDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_DESTROY:
            KillTimer(dialog_, kTickTimer);
            return FALSE;
        default:
            return FALSE;
    }
}

void TimedStartDialog::onInit() {
    const HWND owner = GetWindow(dialog_, GW_OWNER);
    dpi_ = windowDpi(owner != nullptr ? owner : dialog_);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    useFontFor(dpi_);
    for (const TimedStartControlLayout& entry : kTimedStartControls) {
        const ControlClass cls = controlClass(entry.kind);
        const HWND child = CreateWindowExW(
            cls.exStyle, cls.className, widen(entry.text).c_str(), WS_CHILD | WS_VISIBLE | cls.style, 0, 0, 0, 0,
            dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id(entry.control))), instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    layOut(dpi_);
    // Centred on the main window.
    RECT outer{}, ownerRect{};
    GetWindowRect(dialog_, &outer);
    if (owner != nullptr && GetWindowRect(owner, &ownerRect)) {
        const int width = outer.right - outer.left, height = outer.bottom - outer.top;
        SetWindowPos(dialog_, nullptr, (ownerRect.left + ownerRect.right - width) / 2,
                     (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const HWND field = control(TimedStartControl::时间框);
    setText(TimedStartControl::时间框, start_.initialFieldText());
    SendMessageW(field, EM_SETSEL, 0, -1);
    SetFocus(field);
    showLines();
    SetTimer(dialog_, kTickTimer, kTickMs, nullptr);
}

void TimedStartDialog::onCommand(int control, WORD notification) {
    switch (control) {
        case IDOK:
            if (start_.waiting() || !start_.start(fieldText())) return;
            SendMessageW(this->control(TimedStartControl::时间框), EM_SETREADONLY, TRUE, 0);
            SendMessageW(dialog_, DM_SETDEFID, IDCANCEL, 0);
            SetFocus(this->control(TimedStartControl::取消));
            EnableWindow(this->control(TimedStartControl::开始), FALSE);
            showLines();
            return;
        case IDCANCEL:  // 取消, Esc, or the close button
            start_.cancel();
            KillTimer(dialog_, kTickTimer);
            EndDialog(dialog_, IDCANCEL);
            // Esc held on must not reach the main window, whose Esc closes it.
            swallowEscapePress();
            return;
        default:
            if (control == id(TimedStartControl::时间框) && notification == EN_CHANGE) showLines();
            return;
    }
}

// Lays the controls out for `dpi` and sizes the dialog around them; the
// frame is what the system draws for the dialog at its DPI.
void TimedStartDialog::layOut(int dpi) {
    for (const TimedStartControlLayout& entry : kTimedStartControls) {
        SetWindowPos(control(entry.control), nullptr, scaledLength(entry.x, dpi), scaledLength(entry.y, dpi),
                     scaledLength(entry.width, dpi), scaledLength(entry.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT outer{}, client{};
    GetWindowRect(dialog_, &outer);
    GetClientRect(dialog_, &client);
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    SetWindowPos(dialog_, nullptr, 0, 0, scaledLength(kTimedStartClientWidth, dpi) + frameWidth,
                 scaledLength(kTimedStartClientHeight, dpi) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// DEFAULT_GUI_FONT's face at the height for `dpi`, as the main window's.
void TimedStartDialog::useFontFor(int dpi) {
    LOGFONTW face{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
    face.lfHeight = scaledFontHeight(face.lfHeight, dpi, systemDpi());
    face.lfWidth = 0;
    const HFONT previous = font_;
    font_ = CreateFontIndirectW(&face);
    const HFONT used = font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const TimedStartControlLayout& entry : kTimedStartControls) {
        if (const HWND child = control(entry.control)) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(used), TRUE);
        }
    }
    if (previous != nullptr) DeleteObject(previous);
}

void TimedStartDialog::onDpiChanged(int dpi, const RECT* suggested) {
    if (dpi == 0) return;
    dpi_ = dpi;
    if (suggested != nullptr) {
        SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    useFontFor(dpi_);
    layOut(dpi_);
    InvalidateRect(dialog_, nullptr, TRUE);
}

void TimedStartDialog::showLines() {
    setText(TimedStartControl::现在行, start_.nowLine());
    setText(TimedStartControl::说明行, start_.explainLine(fieldText()));
}

std::string TimedStartDialog::fieldText() const {
    const HWND field = control(TimedStartControl::时间框);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

// Only a changed text is set: setting a label's text repaints it, and ten
// times a second that would flicker.
void TimedStartDialog::setText(TimedStartControl c, const std::string& text) const {
    const HWND window = control(c);
    const std::wstring wide = widen(text);
    std::wstring current(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    current.resize(static_cast<size_t>(GetWindowTextW(window, current.data(), static_cast<int>(current.size()))));
    if (current != wide) SetWindowTextW(window, wide.c_str());
}

}  // namespace

std::optional<int64_t> runTimedStartDialog(const TimedStartEvents& events) {
    TimedStartDialog dialog(events);
    dialog.run();
    if (!dialog.handedOver()) return std::nullopt;
    return dialog.setTime();
}
