// The fake's platform/threads.h: a watch whose worker runs only when the test
// lets it look, a start priority and a wakefulness that are only remembered.

#include <algorithm>
#include <string>
#include <utility>

#include "fake/fake_system.h"

namespace platform {

// The watch the program starts is the world's one watch: fake::watchLook looks.
struct Watch::Parts {};

Watch::Watch() : parts_(std::make_unique<Parts>()) {}

Watch::~Watch() {
    fake::System& state = fake::world();
    if (state.watchOwner != parts_.get()) return;
    state.watchOwner = nullptr;
    state.watchLook = nullptr;
    state.watchHandOver = nullptr;
}

bool Watch::start(std::function<WatchStep()> look, std::function<void()> handOver) {
    fake::System& state = fake::world();
    fake::record(std::string("startWatch -> ") + (state.watchRefused ? "refused" : "started"));
    if (state.watchRefused) return false;
    state.watchLook = std::move(look);
    state.watchHandOver = std::move(handOver);
    state.watchOwner = parts_.get();
    return true;
}

void Watch::stop() {
    fake::System& state = fake::world();
    fake::record("stopWatch");
    if (state.watchOwner != parts_.get()) return;
    state.watchLook = nullptr;
    state.watchHandOver = nullptr;
    state.watchOwner = nullptr;
}

void holdStartPriority(bool on) {
    fake::System& state = fake::world();
    if (state.startPriorityHeld == on) return;
    state.startPriorityHeld = on;
    fake::record(std::string("holdStartPriority ") + (on ? "on" : "off"));
}

void keepAwake(bool on) {
    fake::record(std::string("keepAwake ") + (on ? "on" : "off"));
    fake::world().keptAwake = on;
}

}  // namespace platform

namespace fake {

bool watchLook() {
    System& state = world();
    if (!state.watchLook) return false;
    const int64_t began = state.now;
    const platform::WatchStep step = state.watchLook();
    if (!step.handOver) {
        // The next look that long after this one began, or at once when this one took longer.
        state.now = std::max(state.now, began + step.waitUnits);
        return true;
    }
    // The worker has handed over and ends; the hand-over comes on the thread that started it.
    const std::function<void()> handOver = std::move(state.watchHandOver);
    state.watchLook = nullptr;
    state.watchHandOver = nullptr;
    record("watch hands over");
    handOver();
    return false;
}

bool watchUntilHandOver(int limit) {
    for (int look = 0; look < limit; ++look) {
        if (!world().watchLook) return false;
        if (!watchLook()) return true;
    }
    return false;
}

}  // namespace fake
