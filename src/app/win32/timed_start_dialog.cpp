// The dialog 定时点击, built from its layout table. What it says and does is
// TimedStartModel's (start/timed_start_model.h); this file only shows it.

#include "app/timed_start_dialog.h"

#include "app/timed_start_layout.h"
#include "app/win32/table_dialog.h"

namespace {

class TimedStartDialog final : public TableDialog, public TimedStartView {
public:
    TimedStartDialog(const WindowServices& window, TimedStartModel& model)
        : TableDialog(kTimedStartDialog, window), start_(model) {
        start_.attach(this);
    }
    ~TimedStartDialog() { start_.attach(nullptr); }

    void run() { runModal(); }

    // The hand-over: the dialog goes at once, whichever loop is running. A
    // menu or a drag of the dialog holds the mouse: both are ended, so that
    // their loops return, and then the dialog's, before the run.
    void close() override {
        endMouseLoops();
        end(IDOK);
    }

    void cancel() override { onCommand(IDCANCEL, BN_CLICKED); }

private:
    void onInit() override;
    void onCommand(int32_t control, WORD notification) override;
    void onTick() override;
    INT_PTR onOther(UINT message, WPARAM wParam, LPARAM lParam) override;
    void showLines();
    std::string fieldText(TimedStartControl field) const { return text(id(field)); }

    TimedStartModel& start_;
};

void TimedStartDialog::onInit() {
    const HWND field = control(id(TimedStartControl::时间框));
    setText(id(TimedStartControl::时间框), start_.initialFieldText());
    setText(id(TimedStartControl::提前框), start_.advanceText());
    setText(id(TimedStartControl::服务器框), start_.serversText());
    SendMessageW(field, EM_SETSEL, 0, -1);
    SetFocus(field);
    showLines();
}

// The clock's line shows tenths of a second; the run is kept ready.
void TimedStartDialog::onTick() {
    start_.tick();
    showLines();
}

INT_PTR TimedStartDialog::onOther(UINT message, WPARAM, LPARAM) {
    // Windows sends it to every top-level window when the clock is set.
    if (message == WM_TIMECHANGE) start_.systemTimeChanged();
    return FALSE;
}

void TimedStartDialog::onCommand(int32_t control, WORD notification) {
    switch (control) {
        case IDOK:
            if (start_.waiting() ||
                !start_.start(fieldText(TimedStartControl::时间框), fieldText(TimedStartControl::提前框))) {
                showLines();  // says why nothing began
                return;
            }
            for (const TimedStartControl field : {TimedStartControl::时间框, TimedStartControl::提前框}) {
                SendMessageW(this->control(id(field)), EM_SETREADONLY, TRUE, 0);
            }
            showBegun();
            showLines();
            return;
        case IDCANCEL:  // 取消, Esc, or the close button
            start_.cancel();
            endCancelled();
            return;
        default:
            if (control == id(TimedStartControl::对时) && notification == BN_CLICKED) {
                start_.measure(fieldText(TimedStartControl::服务器框));
                showLines();
            } else if ((control == id(TimedStartControl::时间框) || control == id(TimedStartControl::提前框)) &&
                       notification == EN_CHANGE) {
                showLines();
            }
            return;
    }
}

void TimedStartDialog::showLines() {
    setText(id(TimedStartControl::现在行), start_.nowLine());
    setText(id(TimedStartControl::说明行),
            start_.explainLine(fieldText(TimedStartControl::时间框), fieldText(TimedStartControl::提前框)));
    setText(id(TimedStartControl::时钟行), start_.clockLine());
}

}  // namespace

void runTimedStartDialog(const WindowServices& window, TimedStartModel& model) {
    TimedStartDialog dialog(window, model);
    dialog.run();
}
