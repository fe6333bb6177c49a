#include "core/precise_wait.h"

#include "platform/clocks_timers.h"
#include "platform/keyboard.h"

namespace {

// The coarse clock's tick at Windows' default rate: 15.625 ms.
constexpr int64_t kCoarseTick = 156'250;
// A clock that never ticks (it cannot be read) is given up on after this long
// on the performance counter, and read as it is.
constexpr int64_t kLongestTickSearch = 100 * kTimeUnitsPerMs;
// Esc is looked at once per millisecond of the spin, and not at all in its
// last fifth of a millisecond, where only the clock is read.
constexpr int64_t kEscapeLookInterval = kTimeUnitsPerMs;
constexpr int64_t kBlindSpin = 2'000;

}  // namespace

PreciseClock::PreciseClock() : precise_(platform::systemTimeIsPrecise()) {
    if (precise_) return;
    frequency_ = platform::performanceFrequency();
    if (frequency_ <= 0) frequency_ = 1;
    // The clock's reading changes at the tick: the new reading is the time of
    // that tick, which has already come. The counter, read right after, is
    // at or after it, so counting from this pair never runs ahead.
    const int64_t before = platform::systemTime();
    const int64_t start = platform::performanceCounter();
    for (;;) {
        baseTime_ = platform::systemTime();
        baseCounter_ = platform::performanceCounter();
        if (baseTime_ != before || counterSpan(baseCounter_ - start, frequency_) > kLongestTickSearch) break;
    }
}

int64_t PreciseClock::now() const {
    if (precise_) return platform::systemTime();
    return baseTime_ + counterSpan(platform::performanceCounter() - baseCounter_, frequency_);
}

int64_t spinMargin(bool preciseClock, bool preciseSleep) {
    // A precise sleep wakes within a millisecond; a coarse one up to a tick
    // late. The coarse clock needs a tick of its own inside the spin.
    const int64_t sleepLateness = preciseSleep ? 2 * kTimeUnitsPerMs : 20 * kTimeUnitsPerMs;
    return preciseClock ? sleepLateness : sleepLateness + kCoarseTick + 5 * kTimeUnitsPerMs;
}

std::optional<PreciseClock> waitUntilDue(int64_t due) {
    platform::sleepUntil(due - spinMargin(platform::systemTimeIsPrecise(), platform::sleepIsPrecise()));
    const PreciseClock clock;
    int64_t nextLook = 0;
    for (;;) {
        const int64_t now = clock.now();
        if (now >= due) return clock;
        if (due - now > kBlindSpin && now >= nextLook) {
            if (platform::escapeKeyDown()) return std::nullopt;
            nextLook = now + kEscapeLookInterval;
        }
    }
}
