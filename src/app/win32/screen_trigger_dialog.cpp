// The dialog 变色点击, built from its layout table. What it says and does is
// ScreenTriggerModel's (start/screen_trigger_model.h); this file shows it,
// keeps it clear of the run's points, tells the model while a menu or a drag
// of it holds the mouse, and has the run made once none does.

#include "app/screen_trigger_dialog.h"

#include <optional>
#include <vector>

#include "app/dialog_placement.h"
#include "app/screen_trigger_layout.h"
#include "app/win32/table_dialog.h"
#include "platform/win32/scoped_win.h"

namespace {

// Posted to run once a menu's or a drag's loop has returned.
constexpr UINT kRunMessage = WM_APP + 1;

COLORREF colourRef(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

class ScreenTriggerDialog final : public TableDialog, public ScreenTriggerView {
public:
    ScreenTriggerDialog(const WindowServices& window, ScreenTriggerModel& model)
        : TableDialog(kScreenTriggerDialog, window), model_(model) {
        model_.attach(this);
    }
    ~ScreenTriggerDialog() { model_.attach(nullptr); }

    void run() { runModal(); }

    void runWhenFree() override {
        if (menuOrDrag_) {
            // Their loops hold the mouse: end them, and run once they have returned.
            waitingToRun_ = true;
            endMouseLoops();
            return;
        }
        runNow();
    }

    void close() override { end(IDOK); }

    void cancel() override { onCommand(IDCANCEL, BN_CLICKED); }

    std::optional<RECT> outerRect() const override { return screenRect(); }

private:
    void onInit() override;
    void onCommand(int32_t control, WORD notification) override;
    void onTick() override;
    INT_PTR onOther(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onMouseLoop(bool held) override;
    void runNow();
    void showLines();
    void drawSwatch(const DRAWITEMSTRUCT& item) const;

    ScreenTriggerModel& model_;
    std::optional<uint32_t> colour_;
    bool menuOrDrag_ = false;    // a menu's or a drag's loop runs
    bool waitingToRun_ = false;  // the change came while it did
};

INT_PTR ScreenTriggerDialog::onOther(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM:
            drawSwatch(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case kRunMessage:
            if (waitingToRun_ && !menuOrDrag_) runNow();
            return TRUE;
        default:
            return FALSE;
    }
}

void ScreenTriggerDialog::onInit() {
    // Off the run's points, where it can be: nearest to where it is, on its monitor.
    moveClearOf(model_.runPoints());
    setText(id(ScreenTriggerControl::目标行), model_.watchLine());
    showLines();
    SetFocus(control(id(ScreenTriggerControl::开始)));
}

void ScreenTriggerDialog::onCommand(int32_t control, WORD) {
    switch (control) {
        case IDOK:
            if (model_.watching() || !model_.start()) {
                showLines();  // says why nothing began
                return;
            }
            showBegun();
            showLines();
            return;
        case IDCANCEL:  // 取消, Esc, or the close button
            model_.cancel();
            if (model_.ran()) {
                // Too late: the run was under way. It ends as runs do.
                end(IDOK);
                return;
            }
            endCancelled();
            return;
        default:
            return;
    }
}

// The colour and the time watched; the run kept ready.
void ScreenTriggerDialog::onTick() {
    model_.tick();
    showLines();
}

void ScreenTriggerDialog::onMouseLoop(bool held) {
    menuOrDrag_ = held;
    model_.setMouseHeld(held);
    // Posted, not run here: the loop has yet to return.
    if (!held && waitingToRun_) PostMessageW(hwnd(), kRunMessage, 0, 0);
}

void ScreenTriggerDialog::runNow() {
    waitingToRun_ = false;
    stopTicks();
    // A click on a point under the dialog would land on the dialog: it goes
    // first, as it would once the run is over anyway. (It was placed off the
    // points; the user may have dragged it back.)
    const std::optional<RECT> outer = outerRect();
    if (outer && coversAny(*outer, model_.runPoints())) ShowWindow(hwnd(), SW_HIDE);
    model_.runNow();
}

void ScreenTriggerDialog::showLines() {
    colour_ = model_.presentColour();
    setText(id(ScreenTriggerControl::颜色行), model_.colourLine(colour_));
    setText(id(ScreenTriggerControl::状态行), model_.stateLine());
    InvalidateRect(control(id(ScreenTriggerControl::色块)), nullptr, FALSE);
}

void ScreenTriggerDialog::drawSwatch(const DRAWITEMSTRUCT& item) const {
    RECT box = item.rcItem;
    FrameRect(item.hDC, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&box, -1, -1);
    const ScopedBrush fill(CreateSolidBrush(colour_ ? colourRef(*colour_) : GetSysColor(COLOR_BTNFACE)));
    FillRect(item.hDC, &box, fill ? fill.get() : GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

void runScreenTriggerDialog(const WindowServices& window, ScreenTriggerModel& model) {
    ScreenTriggerDialog dialog(window, model);
    dialog.run();
}
