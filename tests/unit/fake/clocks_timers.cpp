// The fake's platform/clocks_timers.h: one true time, which goes on only as
// the program reads a clock or waits, seen through the precise or the coarse
// system clock, the performance counter and a fixed local offset (or the
// test's rules); sleeps wake and alarms fire a set time late, and the ticker
// ticks when the test says.

#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/civil_date.h"
#include "core/wrapping.h"
#include "fake/fake_system.h"

namespace fake {
namespace {

// The UTC calendar time of a system time.
platform::LocalTime calendarOf(int64_t time) {
    const int64_t days = floorDiv(time, kDay) - kDaysFrom1601To1970;
    const int64_t ms = (time - floorDiv(time, kDay) * kDay) / kMs;
    const CivilDate date = civilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int32_t>(ms / 3'600'000),
            static_cast<int32_t>(ms / 60'000 % 60),
            static_cast<int32_t>(ms / 1000 % 60),
            static_cast<int32_t>(ms % 1000)};
}

// Every reading of a clock moves the true time on by clockStep first.
int64_t tick() {
    System& state = world();
    return state.now += state.clockStep;
}

}  // namespace
}  // namespace fake

namespace platform {

int64_t systemTime() {
    fake::System& state = fake::world();
    const int64_t now = fake::tick() + state.pcClockSet;
    return state.preciseClock ? now : floorDiv(now, state.coarseTick) * state.coarseTick;
}

bool systemTimeIsPrecise() { return fake::world().preciseClock; }

int64_t performanceCounter() {
    const int64_t now = fake::tick();
    return static_cast<int64_t>(static_cast<__int128>(now) * fake::world().counterFrequency / 10'000'000);
}

int64_t performanceFrequency() { return fake::world().counterFrequency; }

LocalTime localTimeOf(int64_t systemTime) {
    fake::System& state = fake::world();
    int64_t offset = state.utcOffset;
    if (state.offsetAt) offset = state.offsetAt(fake::calendarOf(systemTime + state.utcOffset));
    return fake::calendarOf(systemTime + offset);
}

std::optional<int64_t> systemTimeOf(const LocalTime& local) {
    fake::System& state = fake::world();
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31) return std::nullopt;
    const int64_t offset = state.offsetAt ? state.offsetAt(local) : state.utcOffset;
    return fake::utcTime(local.year, local.month, local.day, local.hour, local.minute, local.second,
                         local.millisecond) -
           offset;
}

void sleepUntil(int64_t due) {
    fake::System& state = fake::world();
    fake::record("sleepUntil " + std::to_string((due - state.now) / fake::kMs) + " ms ahead");
    state.now = std::max(state.now, due - state.pcClockSet) + state.sleepLateness;
}

bool sleepIsPrecise() { return fake::world().preciseSleep; }

uint32_t getTickCount() {
    fake::System& state = fake::world();
    if (!state.tickReadings.empty()) {
        state.ticks = state.tickReadings.front();
        state.tickReadings.pop_front();
    } else {
        state.ticks += state.tickStep;
    }
    fake::record("getTickCount -> " + std::to_string(state.ticks));
    return state.ticks;
}

void sleep(uint32_t ms) {
    fake::System& state = fake::world();
    fake::record("sleep " + std::to_string(ms));
    // The keyboard's time passes in sleeps alone: after each, Esc reads as
    // scripted, or comes up once it has been down for its sleeps.
    if (!state.escapeReadingsAfterSleeps.empty()) {
        state.escapeDown = state.escapeReadingsAfterSleeps.front();
        state.escapeReadingsAfterSleeps.pop_front();
    } else if (state.escapeDown && --state.escapeSleepsUntilUp <= 0) {
        state.escapeDown = false;
    }
}

// The alarm the program sets is the world's one alarm: fake::fireAlarm fires it.
struct Alarm::Parts {};

Alarm::Alarm() : parts_(std::make_unique<Parts>()) {}

Alarm::~Alarm() {
    fake::System& state = fake::world();
    if (state.alarmOwner == parts_.get()) {
        state.alarmOwner = nullptr;
        state.alarmDue.reset();
        state.alarmHandler = nullptr;
    }
}

bool Alarm::set(int64_t due, std::function<void()> handler) {
    fake::System& state = fake::world();
    fake::record("setAlarm " + std::to_string((due - state.pcClockSet - state.now) / fake::kMs) + " ms ahead" +
                 (state.alarmRefused ? " -> refused" : ""));
    if (state.alarmRefused) return false;
    state.alarmDue = due;
    state.alarmHandler = std::move(handler);
    state.alarmOwner = parts_.get();
    return true;
}

void Alarm::cancel() {
    fake::System& state = fake::world();
    fake::record("cancelAlarm");
    if (state.alarmOwner != parts_.get()) return;
    state.alarmDue.reset();
    state.alarmHandler = nullptr;
    state.alarmOwner = nullptr;
}

// Likewise the ticker: fake::tickTimer ticks it.
struct Ticker::Parts {};

Ticker::Ticker() : parts_(std::make_unique<Parts>()) {}

Ticker::~Ticker() {
    fake::System& state = fake::world();
    if (state.tickerOwner != parts_.get()) return;
    state.tickerOwner = nullptr;
    state.tickInterval.reset();
    state.tickHandler = nullptr;
}

bool Ticker::start(uint32_t intervalMs, std::function<void()> tick) {
    fake::System& state = fake::world();
    fake::record("startTicks " + std::to_string(intervalMs) + (state.ticksRefused ? " -> refused" : ""));
    if (state.ticksRefused) return false;
    state.tickInterval = intervalMs;
    state.tickHandler = std::move(tick);
    state.tickerOwner = parts_.get();
    return true;
}

void Ticker::stop() {
    fake::System& state = fake::world();
    fake::record("stopTicks");
    if (state.tickerOwner != parts_.get()) return;
    state.tickInterval.reset();
    state.tickHandler = nullptr;
    state.tickerOwner = nullptr;
}

}  // namespace platform

namespace fake {

void fireAlarm() {
    System& state = world();
    if (!state.alarmDue || !state.alarmHandler) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "no alarm set";
        return;
    }
    state.now = std::max(state.now, *state.alarmDue - state.pcClockSet) + state.alarmLateness;
    const std::function<void()> handler = std::move(state.alarmHandler);
    state.alarmDue.reset();
    state.alarmHandler = nullptr;
    state.alarmOwner = nullptr;
    record("alarm fires");
    handler();
}

bool tickTimer() {
    System& state = world();
    if (!state.tickHandler) return false;
    state.now += int64_t{*state.tickInterval} * kMs;
    // A copy: the tick may stop the ticker, or start it anew.
    const std::function<void()> tick = state.tickHandler;
    tick();
    return true;
}

}  // namespace fake
