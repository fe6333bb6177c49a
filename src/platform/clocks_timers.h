#pragma once
// Clocks and timers: the system time, precise where Windows has it, the
// performance counter, local calendar times, and waits: a blocking sleep, an
// alarm and a ticking timer that call back on the thread that set them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// System time: UTC in 100 ns units since 1601 (a FILETIME as one number).
// GetSystemTimePreciseAsFileTime where Windows has it (8 and later), looked up
// at run time; otherwise GetSystemTimeAsFileTime, which moves only once per
// timer tick (about 15.6 ms).
int64_t systemTime();
bool systemTimeIsPrecise();      // whether systemTime reads the precise clock
int64_t performanceCounter();    // QueryPerformanceCounter
int64_t performanceFrequency();  // QueryPerformanceFrequency: counts per second

// A local calendar time, as the system's time zone and daylight saving rules give it.
struct LocalTime {
    int32_t year, month, day;  // month and day from 1
    int32_t hour, minute, second, millisecond;
};
LocalTime localTimeOf(int64_t systemTime);
// The system time of a local time, by the system's own rules; nothing if it
// cannot be converted.
std::optional<int64_t> systemTimeOf(const LocalTime& local);

uint32_t getTickCount();  // GetTickCount: milliseconds, wraps every 49.7 days
void sleep(uint32_t ms);  // Sleep: blocks, handles no message

// Blocks until the system time is `due` or later, handling no message: a
// waitable timer, high resolution where Windows has one (10 version 1803 and
// later), otherwise as coarse as the system's timer tick. Returns at once
// when `due` has passed.
void sleepUntil(int64_t due);
bool sleepIsPrecise();  // whether sleepUntil wakes within about a millisecond

// Calls its handler on the thread that set it, at a system time, from
// whichever message loop runs there then: the wait happens on a worker
// thread that only waits and then hands over. One alarm at a time: setting
// it again replaces the one before; once cancelled or gone, the handler of
// the alarm set before is never called.
class Alarm {
public:
    Alarm();
    ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    // `handler` is called at system time `due` (or at once if it has passed).
    // False, and no alarm, when the system would not give the timer or the
    // thread it needs.
    bool set(int64_t due, std::function<void()> handler);
    void cancel();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Calls its tick every so many milliseconds on the thread that started it,
// from whichever message loop runs there, a box's as much as its own.
// Starting it again replaces the ticks before; once stopped or gone, no tick
// comes.
class Ticker {
public:
    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // False when the system gives no timer.
    bool start(uint32_t intervalMs, std::function<void()> tick);
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
