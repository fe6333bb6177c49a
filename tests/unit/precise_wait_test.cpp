// The wait for a moment on the system clock: never returns before it, and
// returns within a fraction of a millisecond after it, on the precise clock
// and on Windows 7's coarse one counted on from its tick with the
// performance counter, whatever the counter's rate.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/precise_wait.h"
#include "fixture.h"

namespace {

using fake::kMs;

class PreciseWaitTest : public FakeDesktopTest {};

TEST_F(PreciseWaitTest, SleepsUntilShortlyBeforeThenSpinsToTheMoment) {
    struct Case {
        const char* name;
        bool preciseClock, preciseSleep;
        int64_t sleepLateness;
        int64_t marginMs;  // how long before the moment the sleep is to end
    };
    const Case cases[] = {
        {"precise clock and sleep (Windows 10 1803 and later, Wine)", true, true, 2'000, 2},
        {"precise clock, coarse sleep (Windows 8 to 10 1709)", true, false, 156'000, 20},
        {"coarse clock and sleep (Windows 7)", false, false, 156'000, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        os.preciseClock = c.preciseClock;
        os.preciseSleep = c.preciseSleep;
        os.sleepLateness = c.sleepLateness;
        os.now = fake::utcTime(2024, 3, 15, 7, 0, 0) - 100 * kMs + 3;
        const int64_t due = fake::utcTime(2024, 3, 15, 7, 0, 0);
        const std::optional<PreciseClock> clock = waitUntilDue(due);
        ASSERT_TRUE(clock.has_value());
        EXPECT_GE(os.now, due) << "returned before the moment";
        EXPECT_LE(os.now, due + kMs / 10) << "more than 0.1 ms after it";
        const auto sleeps = fake::callsOf({"sleepUntil"});
        ASSERT_FALSE(sleeps.empty());
        EXPECT_EQ(sleeps.front(), "sleepUntil " + std::to_string(100 - c.marginMs - 1) + " ms ahead");
        // Read afterwards, the clock is exact to within its reads.
        const int64_t reading = clock->now();
        EXPECT_LE(reading, os.now);
        EXPECT_GE(reading, os.now - kMs / 10);
    }
}

// On Windows 7 the system time moves in 15.6 ms steps. Wherever in its tick
// the moment falls and whatever the performance counter's rate, the wait
// ends at or after the moment and within a millisecond of it.
TEST_F(PreciseWaitTest, OnTheCoarseClockCountsFromItsTickOnThePerformanceCounter) {
    const int64_t frequencies[] = {10'000'000, 3'579'545, 14'318'180, 2'593'993'000};
    for (const int64_t frequency : frequencies) {
        for (int64_t phase = 0; phase < os.coarseTick; phase += 13'001) {
            SCOPED_TRACE("counter at " + std::to_string(frequency) + " Hz, moment " + std::to_string(phase) +
                         " units into its tick");
            fake::reset();
            os.preciseClock = false;
            os.preciseSleep = false;
            os.sleepLateness = 150'000;  // a tick late, as a coarse timer can be
            os.counterFrequency = frequency;
            os.clockStep = 7;
            const int64_t tickStart = (fake::utcTime(2024, 3, 15, 7, 0, 0) / os.coarseTick) * os.coarseTick;
            const int64_t due = tickStart + phase;
            os.now = due - 300 * kMs;
            const std::optional<PreciseClock> clock = waitUntilDue(due);
            ASSERT_TRUE(clock.has_value());
            EXPECT_GE(os.now, due) << "early by " << due - os.now << " units";
            EXPECT_LE(os.now, due + kMs) << "late by " << os.now - due << " units";
        }
    }
}

// Esc held during the spin gives the moment up at once; it is looked at
// about once a millisecond, and never in the last fifth of one.
TEST_F(PreciseWaitTest, EscHeldDuringTheSpinGivesTheMomentUp) {
    os.escapeDown = true;
    const int64_t due = os.now + 100 * kMs;
    EXPECT_FALSE(waitUntilDue(due).has_value());
    EXPECT_LT(os.now, due);

    fake::reset();
    const int64_t start = os.now;
    ASSERT_TRUE(waitUntilDue(start + 100 * kMs).has_value());
    const size_t looks = fake::callsOf({"escapeKeyDown"}).size();
    EXPECT_GE(looks, 1u);
    EXPECT_LE(looks, 3u) << "a 2 ms spin looks at most about twice";
}

// A moment already past: no sleep to speak of, no spin, at once.
TEST_F(PreciseWaitTest, AMomentAlreadyPastReturnsAtOnce) {
    const int64_t start = os.now;
    ASSERT_TRUE(waitUntilDue(start - 5 * fake::kSecond).has_value());
    EXPECT_LT(os.now - start, kMs);
}

}  // namespace
