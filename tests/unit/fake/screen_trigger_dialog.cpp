// The fake's app/screen_trigger_dialog.h: the real model behind a dialog that
// is never drawn; the test's hook acts as the user in it, and a menu or drag
// of it can hold the mouse when the change comes (fake::openMenuOrDrag).

#include <utility>

#include "app/screen_trigger_dialog.h"
#include "fake/fake_system.h"

namespace {

class FakeDialog final : public ScreenTriggerView {
public:
    explicit FakeDialog(ScreenTriggerModel& model) : model_(model) {
        model_.attach(this);
        fake::world().screenTriggerMouseHeld = [this](bool held) { model_.setMouseHeld(held); };
    }
    ~FakeDialog() {
        fake::System& state = fake::world();
        state.screenTriggerMouseHeld = nullptr;
        state.pendingScreenTriggerRun = nullptr;
        model_.attach(nullptr);
    }
    FakeDialog(const FakeDialog&) = delete;
    FakeDialog& operator=(const FakeDialog&) = delete;

    void runWhenFree() override {
        fake::System& state = fake::world();
        if (state.screenTriggerMenuOpen) {
            fake::record("screen trigger dialog: run held until the menu or drag ends");
            state.pendingScreenTriggerRun = [this] { model_.runNow(); };
            return;
        }
        model_.runNow();
    }

    void close() override {
        fake::record("screen trigger dialog closed");
        ++fake::world().screenTriggerDialogsClosed;
    }

    void cancel() override {
        fake::record("screen trigger dialog cancelled");
        model_.cancel();
    }

    std::optional<RECT> outerRect() const override { return fake::world().screenTriggerDialogRect; }

private:
    ScreenTriggerModel& model_;
};

}  // namespace

void runScreenTriggerDialog(const WindowServices&, ScreenTriggerModel& model) {
    fake::System& state = fake::world();
    fake::record("runScreenTriggerDialog");
    const FakeDialog dialog(model);
    if (state.onScreenTriggerDialog) state.onScreenTriggerDialog(model);
}
