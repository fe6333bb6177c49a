// The screen watch's worker (platform/threads.h): a thread that only looks,
// waits and looks again, at time-critical priority, and hands over to the
// thread that started it once a look says so.

#include "platform/threads.h"

#include <windows.h>

// After windows.h, which it builds on.
#include <mmsystem.h>

#include <utility>

#include "platform/win32/hand_over.h"
#include "platform/win32/high_resolution_timer.h"
#include "platform/win32/worker_thread.h"

namespace platform {

namespace {

struct WatchWork {
    HandOver::Ticket ticket;
    HANDLE stop;
    const std::function<WatchStep()>* look;
};

// Paces the looks: each comes the time its look asked for after that look
// began, on a timer that ticks every millisecond. A look that took longer
// (a screen read waits for the compositor's next frame on Windows) is
// followed by the next at once; the ticks it missed are one signal of the
// timer, never a backlog of looks. Where the system has no high-resolution
// timer (Windows before 10 version 1803), a timer ticks only with the system
// clock, every 15.6 ms by default: there the clock's resolution is raised to
// a millisecond while the watch lasts, as players of media do.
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
        QueryPerformanceFrequency(&frequency_);
    }
    LookPacer(const LookPacer&) = delete;
    LookPacer& operator=(const LookPacer&) = delete;
    ~LookPacer() {
        if (ticking_) CancelWaitableTimer(timer_.get());
        if (raisedResolution_) timeEndPeriod(1);
    }

    static int64_t counter() {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

    // Waits until `units` (100 ns) after the counter read `since`: on the
    // timer's ticks, to within half a tick; a wait shorter than a tick, as for
    // a look that confirms a change, on the counter without giving up the
    // processor, since a thread that yields may not get it back for a while.
    // False when the watch was stopped.
    bool waitUntil(int64_t since, int64_t units) const {
        if (units < kTickUnits) {
            while (elapsedUnits(since) < units) {
            }
            return true;
        }
        while (elapsedUnits(since) + kTickUnits / 2 < units) {
            if (!waitOneTick()) return false;
        }
        return true;
    }

private:
    static constexpr LONG kTickMs = 1;
    static constexpr int64_t kTickUnits = 10'000;

    int64_t elapsedUnits(int64_t since) const {
        const int64_t ticks = counter() - since;
        return ticks / frequency_.QuadPart * 10'000'000 +
               ticks % frequency_.QuadPart * 10'000'000 / frequency_.QuadPart;
    }

    bool waitOneTick() const {
        if (!ticking_) return WaitForSingleObject(stop_, kTickMs) == WAIT_TIMEOUT;
        const HANDLE handles[] = {stop_, timer_.get()};
        return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    }

    HANDLE stop_;
    ScopedHandle timer_;
    LARGE_INTEGER frequency_{};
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
        const int64_t began = LookPacer::counter();
        const WatchStep step = (*work.look)();
        if (step.handOver) {
            HandOver::send(work.ticket);
            return 0;
        }
        if (!pacer.waitUntil(began, step.waitUnits)) return 0;
    }
}

}  // namespace

struct Watch::Parts {
    // The worker goes before the hand-over's window, which it may still send to.
    HandOver handOver;
    std::function<WatchStep()> look;
    WatchWork work{};
    WorkerThread worker;
};

Watch::Watch() : parts_(std::make_unique<Parts>()) {}

Watch::~Watch() { stop(); }

bool Watch::start(std::function<WatchStep()> look, std::function<void()> handOver) {
    stop();
    Parts& parts = *parts_;
    parts.look = std::move(look);
    parts.work = {parts.handOver.arm(std::move(handOver)), parts.worker.newStopEvent(), &parts.look};
    if (parts.work.stop != nullptr && parts.work.ticket.window != nullptr &&
        parts.worker.start(watchWorker, &parts.work)) {
        return true;
    }
    stop();
    return false;
}

void Watch::stop() {
    Parts& parts = *parts_;
    parts.handOver.disarm();
    parts.worker.stop();
    parts.look = nullptr;
}

}  // namespace platform
