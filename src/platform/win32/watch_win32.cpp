// The screen watch's worker (platform.h's startWatch): a thread that only
// looks, waits and looks again, at time-critical priority, and hands over to
// the thread that started it once a look says so.

#include "platform/platform.h"

#include <mmsystem.h>
#include <windows.h>

#include "platform/win32/hand_over.h"
#include "platform/win32/high_resolution_timer.h"
#include "platform/win32/worker_thread.h"

namespace platform {

namespace {

struct WatchWork {
    HandOver::Ticket ticket;
    HANDLE stop;
    WatchStep (*look)(void*);
    void* context;
};

// Paces the looks on a timer that ticks every millisecond: one wait a look,
// and the looks a steady millisecond apart, however long each took. Where
// the system has no high-resolution timer (Windows before 10 version 1803),
// a timer ticks only with the system clock, every 15.6 ms by default: there
// the clock's resolution is raised to a millisecond while the watch lasts,
// as players of media do.
class LookPacer {
public:
    explicit LookPacer(HANDLE stop) : stop_(stop), timer_(makeHighResolutionTimer()) {
        if (!timer_) {
            raisedResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
            timer_.reset(CreateWaitableTimerW(nullptr, FALSE, nullptr));
        }
        LARGE_INTEGER first{};
        first.QuadPart = -kTickUnits;  // relative: a tick from now
        ticking_ = timer_ && SetWaitableTimer(timer_.get(), &first, kTickMs, nullptr, nullptr, FALSE);
    }
    LookPacer(const LookPacer&) = delete;
    LookPacer& operator=(const LookPacer&) = delete;
    ~LookPacer() {
        if (ticking_) CancelWaitableTimer(timer_.get());
        if (raisedResolution_) timeEndPeriod(1);
    }

    // Waits `units` (100 ns): a millisecond or more until the timer's next
    // ticks; less, as for a look that confirms a change, on the performance
    // counter without giving up the processor, since a thread that yields may
    // not get it back for a while. False when the watch was stopped.
    bool wait(int64_t units) const {
        if (units < kTickUnits) {
            spin(units);
            return true;
        }
        for (int64_t waited = 0; waited < units; waited += kTickUnits) {
            if (!waitOneTick()) return false;
        }
        return true;
    }

private:
    static constexpr LONG kTickMs = 1;
    static constexpr int64_t kTickUnits = 10'000;

    bool waitOneTick() const {
        if (!ticking_) return WaitForSingleObject(stop_, kTickMs) == WAIT_TIMEOUT;
        const HANDLE handles[] = {stop_, timer_.get()};
        return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    }

    static void spin(int64_t units) {
        LARGE_INTEGER frequency{}, start{}, now{};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        const int64_t ticks = units * frequency.QuadPart / 10'000'000;
        do {
            QueryPerformanceCounter(&now);
        } while (now.QuadPart - start.QuadPart < ticks);
    }

    HANDLE stop_;
    ScopedHandle timer_;
    bool raisedResolution_ = false;
    bool ticking_ = false;
};

DWORD WINAPI watchWorker(void* parameter) {
    const WatchWork work = *static_cast<const WatchWork*>(parameter);
    // Its looks are short and far between; when one sees the moment, nothing
    // of this machine's may come before its hand-over.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    const LookPacer pacer(work.stop);
    for (;;) {
        const WatchStep step = work.look(work.context);
        if (step.handOver) {
            HandOver::send(work.ticket);
            return 0;
        }
        if (!pacer.wait(step.waitUnits)) return 0;
    }
}

class Watch {
public:
    bool start(WatchStep (*look)(void*), void (*handler)(void*), void* context);
    void stop();

private:
    HandOver handOver_;
    WorkerThread worker_;
    WatchWork work_{};
};

Watch watch;

bool Watch::start(WatchStep (*look)(void*), void (*handler)(void*), void* context) {
    stop();
    work_ = {handOver_.arm(handler, context), worker_.newStopEvent(), look, context};
    if (work_.stop != nullptr && work_.ticket.window != nullptr && worker_.start(watchWorker, &work_)) return true;
    stop();
    return false;
}

void Watch::stop() {
    handOver_.disarm();
    worker_.stop();
}

}  // namespace

bool startWatch(WatchStep (*look)(void*), void (*handOver)(void*), void* context) {
    return watch.start(look, handOver, context);
}

void stopWatch() { watch.stop(); }

}  // namespace platform
