// The fake's platform/threads.h: a watch whose worker runs only when the test
// lets it look, a start priority and a wakefulness that are only remembered.

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "fake/fake_system.h"

namespace platform {

// The job the program starts is the world's one job: fake::finishJob runs it.
struct Job::Parts {
    std::shared_ptr<std::atomic<bool>> givenUp;
};

Job::Job() : parts_(std::make_unique<Parts>()) {}

Job::~Job() { giveUp(); }

bool Job::start(std::function<void(const std::atomic<bool>& givenUp)> work, std::function<void()> done) {
    giveUp();
    fake::System& state = fake::world();
    fake::record("startJob");
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    parts_->givenUp = givenUp;
    state.jobOwner = parts_.get();
    state.pendingJob = [givenUp, work = std::move(work), done = std::move(done)] {
        work(*givenUp);
        if (!givenUp->load()) done();
    };
    return true;
}

void Job::giveUp() {
    fake::System& state = fake::world();
    if (parts_->givenUp) parts_->givenUp->store(true);
    parts_->givenUp.reset();
    if (state.jobOwner == parts_.get()) {
        state.jobOwner = nullptr;
        fake::record("giveUpJob");
    }
}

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
    // A copy: the look may end the watch, which lets its function go.
    const std::function<platform::WatchStep()> look = state.watchLook;
    const platform::WatchStep step = look();
    if (!step.handOver) {
        // The next look that long after this one began, or at once when this one took longer.
        state.now = std::max(state.now, began + step.waitUnits);
        return true;
    }
    // Stopped while it looked: a stopped watch's hand-over never comes.
    if (!state.watchHandOver) return false;
    // The worker has handed over and ends; the hand-over comes on the thread that started it.
    const std::function<void()> handOver = std::move(state.watchHandOver);
    state.watchLook = nullptr;
    state.watchHandOver = nullptr;
    record("watch hands over");
    handOver();
    return false;
}

bool finishJob() {
    System& state = world();
    if (!state.pendingJob) return false;
    const std::function<void()> job = std::move(state.pendingJob);
    state.pendingJob = nullptr;
    job();
    return true;
}

bool watchUntilHandOver(int limit) {
    for (int look = 0; look < limit; ++look) {
        if (!world().watchLook) return false;
        if (!watchLook()) return true;
    }
    return false;
}

}  // namespace fake
