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

// Paces the looks. A sleeping thread wakes a millisecond later at best, and
// on Windows before 10 version 1803, which has no high-resolution timer, only
// at the system clock's next tick, 15.6 ms by default: there the clock's
// resolution is raised to a millisecond while the watch lasts, as players of
// media do. Under Wine every sleep is good to a millisecond.
class LookPacer {
public:
    explicit LookPacer(HANDLE stop) : stop_(stop), timer_(makeHighResolutionTimer()) {
        if (!timer_) raisedResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    LookPacer(const LookPacer&) = delete;
    LookPacer& operator=(const LookPacer&) = delete;
    ~LookPacer() {
        if (raisedResolution_) timeEndPeriod(1);
    }

    // Waits `units` (100 ns): a wait of a millisecond or more sleeps; a
    // shorter one yields the processor until the performance counter says it
    // is over. False when the watch was stopped.
    bool wait(int64_t units) const {
        if (units < 10'000) {
            spin(units);
            return true;
        }
        LARGE_INTEGER due{};
        due.QuadPart = -units;  // relative
        if (timer_ && SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
            const HANDLE handles[] = {stop_, timer_.get()};
            return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
        }
        return WaitForSingleObject(stop_, static_cast<DWORD>(units / 10'000)) == WAIT_TIMEOUT;
    }

private:
    static void spin(int64_t units) {
        LARGE_INTEGER frequency{}, start{}, now{};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        const int64_t ticks = units * frequency.QuadPart / 10'000'000;
        do {
            SwitchToThread();
            QueryPerformanceCounter(&now);
        } while (now.QuadPart - start.QuadPart < ticks);
    }

    HANDLE stop_;
    ScopedHandle timer_;
    bool raisedResolution_ = false;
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
