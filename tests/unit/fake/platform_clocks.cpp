// The fake's platform.h, clocks and timed waits: one true time, which goes on
// only as the program reads a clock or waits, seen through the precise or the
// coarse system clock, the performance counter and a fixed local offset (or
// the test's rules); sleeps wake and alarms fire a set time late.

#include <algorithm>
#include <string>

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
    const int64_t now = fake::tick();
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
    state.now = std::max(state.now, due) + state.sleepLateness;
}

bool sleepIsPrecise() { return fake::world().preciseSleep; }

bool setAlarm(int64_t due, void (*handler)(void*), void* context) {
    fake::System& state = fake::world();
    fake::record("setAlarm " + std::to_string((due - state.now) / fake::kMs) + " ms ahead" +
                 (state.alarmRefused ? " -> refused" : ""));
    if (state.alarmRefused) return false;
    state.alarmDue = due;
    state.alarmHandler = handler;
    state.alarmContext = context;
    return true;
}

void cancelAlarm() {
    fake::System& state = fake::world();
    fake::record("cancelAlarm");
    state.alarmDue.reset();
    state.alarmHandler = nullptr;
}

void keepAwake(bool on) {
    fake::record(std::string("keepAwake ") + (on ? "on" : "off"));
    fake::world().keptAwake = on;
}

}  // namespace platform
