// The dialog 定时点击, built from its layout table. What it says and does is
// TimedStartModel's (app/timed_start_model.h); this file only shows it.

#include "app/timed_start_dialog.h"

#include "app/timed_start_layout.h"
#include "app/win32/table_dialog.h"
#include "app/window_services.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;  // the clock's line shows tenths of a second

class TimedStartDialog final : public TableDialog, public TimedStartView {
public:
    explicit TimedStartDialog(const TimedStartEvents& events) : TableDialog(kTimedStartDialog), start_(events, *this) {}

    bool handedOver() const { return start_.handedOver(); }
    int64_t setTime() const { return start_.setTime(); }
    void run() { runModal(); }

    // The hand-over: the dialog goes at once, whichever loop is running. A
    // menu or a drag of the dialog holds the mouse: both are ended, so that
    // their loops return, and then the dialog's, before the run.
    void close() override {
        KillTimer(hwnd(), kTickTimer);
        EndMenu();
        ReleaseCapture();
        EndDialog(hwnd(), IDOK);
    }

private:
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onInit();
    void onCommand(int32_t control, WORD notification);
    void showLines();

    TimedStartModel start_;
};

INT_PTR TimedStartDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            onInit();
            return FALSE;  // the focus is set: on the field
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (wParam == kTickTimer) showLines();
            return TRUE;
        case WM_DPICHANGED:
            onDpiChanged(wParam, lParam);
            return TRUE;
        case WM_DESTROY:
            KillTimer(hwnd(), kTickTimer);
            return FALSE;
        default:
            return FALSE;
    }
}

void TimedStartDialog::onInit() {
    buildControls();
    const HWND field = control(id(TimedStartControl::时间框));
    setText(id(TimedStartControl::时间框), start_.initialFieldText());
    SendMessageW(field, EM_SETSEL, 0, -1);
    SetFocus(field);
    showLines();
    SetTimer(hwnd(), kTickTimer, kTickMs, nullptr);
}

void TimedStartDialog::onCommand(int32_t control, WORD notification) {
    switch (control) {
        case IDOK:
            if (start_.waiting() || !start_.start(text(id(TimedStartControl::时间框)))) {
                showLines();  // says why nothing began
                return;
            }
            SendMessageW(this->control(id(TimedStartControl::时间框)), EM_SETREADONLY, TRUE, 0);
            SendMessageW(hwnd(), DM_SETDEFID, IDCANCEL, 0);
            SetFocus(this->control(id(TimedStartControl::取消)));
            EnableWindow(this->control(id(TimedStartControl::开始)), FALSE);
            showLines();
            return;
        case IDCANCEL:  // 取消, Esc, or the close button
            start_.cancel();
            KillTimer(hwnd(), kTickTimer);
            EndDialog(hwnd(), IDCANCEL);
            // Esc held on must not reach the main window, whose Esc closes it.
            swallowEscapePress();
            return;
        default:
            if (control == id(TimedStartControl::时间框) && notification == EN_CHANGE) showLines();
            return;
    }
}

void TimedStartDialog::showLines() {
    setText(id(TimedStartControl::现在行), start_.nowLine());
    setText(id(TimedStartControl::说明行), start_.explainLine(text(id(TimedStartControl::时间框))));
}

}  // namespace

std::optional<int64_t> runTimedStartDialog(const TimedStartEvents& events) {
    TimedStartDialog dialog(events);
    dialog.run();
    if (!dialog.handedOver()) return std::nullopt;
    return dialog.setTime();
}
