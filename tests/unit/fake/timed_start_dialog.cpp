// The fake's app/timed_start_dialog.h: the real model behind a dialog that
// is never drawn; the test's hook acts as the user in it.

#include "app/timed_start_dialog.h"
#include "fake/fake_system.h"

namespace {

class FakeDialog final : public TimedStartView {
public:
    explicit FakeDialog(TimedStartModel& model) : model_(model) { model_.attach(this); }
    ~FakeDialog() { model_.attach(nullptr); }
    FakeDialog(const FakeDialog&) = delete;
    FakeDialog& operator=(const FakeDialog&) = delete;

    void close() override {
        fake::record("timed start dialog closed");
        ++fake::world().timedStartDialogsClosed;
    }

    void cancel() override {
        fake::record("timed start dialog cancelled");
        model_.cancel();
    }

    std::optional<RECT> outerRect() const override { return fake::world().timedStartDialogRect; }

    void moveClearOf(const std::vector<POINT>& points) override {
        fake::System& state = fake::world();
        fake::record("timed start dialog moved clear of " + std::to_string(points.size()) + " points");
        state.timedStartDialogClearOf = points;
        // Anywhere clear of them: the fake's dialog takes no room.
        state.timedStartDialogRect.reset();
    }

private:
    TimedStartModel& model_;
};

}  // namespace

void runTimedStartDialog(const WindowServices&, TimedStartModel& model) {
    fake::System& state = fake::world();
    fake::record("runTimedStartDialog");
    const FakeDialog dialog(model);
    if (state.onTimedStartDialog) state.onTimedStartDialog(model);
}
