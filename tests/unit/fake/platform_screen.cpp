// The fake's platform.h, the screen and its watch: a screen whose every
// pixel the test paints with a function, a watch whose worker runs only when
// the test lets it look, a start priority that is only remembered, and the
// thread's ticking timer, which ticks when the test says.

#include <string>

#include "fake/fake_system.h"

namespace platform {

struct ScreenReader::Parts {
    std::vector<uint32_t> pixels;
};

ScreenReader::ScreenReader(int32_t width, int32_t height)
    : width_(width), height_(height), parts_(std::make_unique<Parts>()) {}

ScreenReader::~ScreenReader() = default;

std::span<const uint32_t> ScreenReader::read(POINT topLeft) {
    fake::System& state = fake::world();
    ++state.screenReads;
    if (state.screenUnreadable) return {};
    parts_->pixels.clear();
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) parts_->pixels.push_back(state.screen({topLeft.x + x, topLeft.y + y}));
    }
    return parts_->pixels;
}

bool startWatch(WatchStep (*look)(void*), void (*handOver)(void*), void* context) {
    fake::System& state = fake::world();
    fake::record(std::string("startWatch -> ") + (state.watchRefused ? "refused" : "started"));
    if (state.watchRefused) return false;
    state.watchLook = look;
    state.watchHandOver = handOver;
    state.watchContext = context;
    return true;
}

void stopWatch() {
    fake::System& state = fake::world();
    fake::record("stopWatch");
    state.watchLook = nullptr;
    state.watchHandOver = nullptr;
    state.watchContext = nullptr;
}

void holdStartPriority(bool on) {
    fake::System& state = fake::world();
    if (state.startPriorityHeld == on) return;
    state.startPriorityHeld = on;
    fake::record(std::string("holdStartPriority ") + (on ? "on" : "off"));
}

bool startTicks(uint32_t intervalMs, void (*tick)(void*), void* context) {
    fake::System& state = fake::world();
    fake::record("startTicks " + std::to_string(intervalMs) + (state.ticksRefused ? " -> refused" : ""));
    if (state.ticksRefused) return false;
    state.tickInterval = intervalMs;
    state.tickHandler = tick;
    state.tickContext = context;
    return true;
}

void stopTicks() {
    fake::System& state = fake::world();
    fake::record("stopTicks");
    state.tickInterval.reset();
    state.tickHandler = nullptr;
    state.tickContext = nullptr;
}

}  // namespace platform

namespace fake {

bool watchLook() {
    System& state = world();
    if (state.watchLook == nullptr) return false;
    const platform::WatchStep step = state.watchLook(state.watchContext);
    if (!step.handOver) {
        state.now += step.waitUnits;
        return true;
    }
    // The worker has handed over and ends; the hand-over comes on the thread that started it.
    const auto handOver = state.watchHandOver;
    void* const context = state.watchContext;
    state.watchLook = nullptr;
    record("watch hands over");
    handOver(context);
    return false;
}

bool watchUntilHandOver(int limit) {
    for (int look = 0; look < limit; ++look) {
        if (world().watchLook == nullptr) return false;
        if (!watchLook()) return true;
    }
    return false;
}

bool tickTimer() {
    System& state = world();
    if (state.tickHandler == nullptr) return false;
    state.now += int64_t{*state.tickInterval} * kMs;
    state.tickHandler(state.tickContext);
    return true;
}

}  // namespace fake
