// The screen watch's worker (platform.h's startWatch): a thread that only
// looks, waits and looks again, at time-critical priority, and hands over to
// the thread that started it once a look says so.

#include "platform/platform.h"
#include "platform/win32/hand_over.h"
#include "platform/win32/worker_thread.h"

namespace platform {

namespace {

struct WatchWork {
    HandOver::Ticket ticket;
    HANDLE stop;
    WatchStep (*look)(void*);
    void* context;
};

// Waits `units` (100 ns): a wait of a millisecond or more sleeps, since the
// system wakes a sleeper no sooner; a shorter one yields the processor until
// the performance counter says it is over. False when the watch was stopped.
bool wait(HANDLE stop, int64_t units) {
    if (units >= 10'000) return WaitForSingleObject(stop, static_cast<DWORD>(units / 10'000)) == WAIT_TIMEOUT;
    LARGE_INTEGER frequency{}, start{}, now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const int64_t ticks = units * frequency.QuadPart / 10'000'000;
    do {
        SwitchToThread();
        QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < ticks);
    return true;
}

DWORD WINAPI watchWorker(void* parameter) {
    const WatchWork work = *static_cast<const WatchWork*>(parameter);
    // Its looks are short and far between; when one sees the moment, nothing
    // of this machine's may come before its hand-over.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    for (;;) {
        const WatchStep step = work.look(work.context);
        if (step.handOver) {
            HandOver::send(work.ticket);
            return 0;
        }
        if (!wait(work.stop, step.waitUnits)) return 0;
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
