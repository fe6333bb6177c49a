// The fake's app/screen_trigger_dialog.h: the real model behind a dialog that
// is never drawn; the test's hook acts as the user in it, and a menu or drag
// of it can be open when the change comes.

#include "app/screen_trigger_dialog.h"
#include "fake/fake_system.h"

#include <utility>

namespace {

class FakeDialog final : public ScreenTriggerView {
public:
    void attach(ScreenTriggerModel& model) { model_ = &model; }

    void runWhenFree() override {
        fake::System& state = fake::world();
        if (state.screenTriggerMenuOpen) {
            fake::record("screen trigger dialog: run held until the menu or drag ends");
            ScreenTriggerModel* model = model_;
            state.pendingScreenTriggerRun = [model] { model->run(); };
            return;
        }
        model_->run();
    }

    void close() override {
        fake::record("screen trigger dialog closed");
        ++fake::world().screenTriggerDialogsClosed;
    }

private:
    ScreenTriggerModel* model_ = nullptr;
};

}  // namespace

bool runScreenTriggerDialog(const WindowServices&, const WatchedSlot& slot, ScreenTriggerEvents events) {
    fake::System& state = fake::world();
    fake::record("runScreenTriggerDialog");
    FakeDialog dialog;
    ScreenTriggerModel model(slot, std::move(events), dialog);
    dialog.attach(model);
    if (state.onScreenTriggerDialog) state.onScreenTriggerDialog(model);
    state.pendingScreenTriggerRun = nullptr;
    return model.ran();
}
