// The dialog 定时点击, built from its layout table. What it says and does is
// TimedStartModel's (start/timed_start_model.h), and the refresh start's
// that it offers (start/refresh_start_model.h); this file only shows them.

#include "app/timed_start_dialog.h"

#include "app/timed_start_layout.h"
#include "app/win32/table_dialog.h"

namespace {

using enum TimedStartControl;

// The refresh start's controls, enabled while the check box is ticked and
// no wait is on.
constexpr TimedStartControl kRefreshControls[] = {按F5,     点按钮,     取刷新按钮, 按钮行, 每隔标签,
                                                  间隔框,   再刷新标签, 最多等标签, 期限框, 秒标签,
                                                  稳定标签, 稳定框,     毫秒标签};
// The fields that are read only from 开始 on.
constexpr TimedStartControl kStartFields[] = {时间框, 提前框, 间隔框, 期限框, 稳定框};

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

    std::optional<RECT> outerRect() const override { return screenRect(); }

    void moveClearOf(const std::vector<POINT>& points) override { TableDialog::moveClearOf(points); }

private:
    void onInit() override;
    void onCommand(int32_t control, WORD notification) override;
    void onTick() override;
    INT_PTR onOther(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onMouseLoop(bool held) override { start_.refresh().setMouseHeld(held); }
    void onStart();
    void onRefreshChoice(TimedStartControl control, WORD notification);
    void enableRefreshControls();
    void showLines();
    std::string fieldText(TimedStartControl field) const { return text(id(field)); }
    bool ticked(TimedStartControl box) const { return IsDlgButtonChecked(hwnd(), id(box)) == BST_CHECKED; }

    TimedStartModel& start_;
};

void TimedStartDialog::onInit() {
    const HWND field = control(id(时间框));
    setText(id(时间框), start_.initialFieldText());
    setText(id(提前框), start_.advanceText());
    setText(id(服务器框), start_.serversText());
    const RefreshKept& refresh = start_.refresh().kept();
    CheckDlgButton(hwnd(), id(刷新勾), refresh.on ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(hwnd(), id(按F5), id(点按钮), id(refresh.way == RefreshWay::pressF5 ? 按F5 : 点按钮));
    setText(id(间隔框), refresh.intervalText);
    setText(id(期限框), refresh.deadlineText);
    setText(id(稳定框), refresh.stableText);
    enableRefreshControls();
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
    const auto which = static_cast<TimedStartControl>(control);
    switch (which) {
        case 开始:
            onStart();
            return;
        case 取消:  // 取消, Esc, or the close button
            start_.cancel();
            if (start_.ran()) {
                // Too late: the refresh start's run was under way. It ends as runs do.
                end(IDOK);
                return;
            }
            endCancelled();
            return;
        case 对时:
            if (notification != BN_CLICKED) return;
            start_.measure(fieldText(服务器框));
            showLines();
            return;
        case 时间框:
        case 提前框:
            if (notification == EN_CHANGE) showLines();
            return;
        default:
            onRefreshChoice(which, notification);
            return;
    }
}

void TimedStartDialog::onStart() {
    if (start_.waiting() || !start_.start(fieldText(时间框), fieldText(提前框))) {
        showLines();  // says why nothing began
        return;
    }
    for (const TimedStartControl field : kStartFields) {
        SendMessageW(control(id(field)), EM_SETREADONLY, TRUE, 0);
    }
    enableRefreshControls();
    showBegun();
    showLines();
}

// The refresh start's controls: what they show is kept for the next dialog.
void TimedStartDialog::onRefreshChoice(TimedStartControl control, WORD notification) {
    RefreshStartModel& refresh = start_.refresh();
    RefreshKept& kept = refresh.kept();
    switch (control) {
        case 刷新勾:
        case 按F5:
        case 点按钮:
            if (notification != BN_CLICKED) return;
            kept.on = ticked(刷新勾);
            kept.way = ticked(点按钮) ? RefreshWay::clickButton : RefreshWay::pressF5;
            enableRefreshControls();
            break;
        case 取刷新按钮:
            if (notification != BN_CLICKED) return;
            refresh.captureButton();
            break;
        case 间隔框:
            if (notification != EN_CHANGE) return;
            kept.intervalText = fieldText(间隔框);
            break;
        case 期限框:
            if (notification != EN_CHANGE) return;
            kept.deadlineText = fieldText(期限框);
            break;
        case 稳定框:
            if (notification != EN_CHANGE) return;
            kept.stableText = fieldText(稳定框);
            break;
        default:
            return;
    }
    showLines();
}

void TimedStartDialog::enableRefreshControls() {
    const bool choosing = !start_.waiting();
    EnableWindow(control(id(刷新勾)), choosing);
    for (const TimedStartControl refreshControl : kRefreshControls) {
        const bool buttonOnly = refreshControl == 取刷新按钮 && !ticked(点按钮);
        EnableWindow(control(id(refreshControl)), choosing && ticked(刷新勾) && !buttonOnly);
    }
}

void TimedStartDialog::showLines() {
    setText(id(现在行), start_.nowLine());
    setText(id(说明行), start_.explainLine(fieldText(时间框), fieldText(提前框)));
    setText(id(时钟行), start_.clockLine());
    RefreshStartModel& refresh = start_.refresh();
    const bool byButton = refresh.chosen() && refresh.kept().way == RefreshWay::clickButton;
    setText(id(按钮行), byButton ? refresh.buttonLine() : "");
}

}  // namespace

void runTimedStartDialog(const WindowServices& window, TimedStartModel& model) {
    TimedStartDialog dialog(window, model);
    dialog.run();
}
