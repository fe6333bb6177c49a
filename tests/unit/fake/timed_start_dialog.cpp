// The fake's app/timed_start_dialog.h: the real model behind a dialog that
// is never drawn; the test's hook acts as the user in it.

#include <optional>
#include <utility>

#include "app/timed_start_dialog.h"
#include "fake/fake_system.h"

namespace {

class FakeDialog final : public TimedStartView {
public:
    void close() override {
        fake::record("timed start dialog closed");
        ++fake::world().timedStartDialogsClosed;
    }
};

}  // namespace

std::optional<int64_t> runTimedStartDialog(const WindowServices&, TimedStartEvents events) {
    fake::System& state = fake::world();
    fake::record("runTimedStartDialog");
    FakeDialog dialog;
    TimedStartModel start(std::move(events), dialog);
    if (state.onTimedStartDialog) state.onTimedStartDialog(start);
    if (!start.handedOver()) return std::nullopt;
    return start.setTime();
}
