// The alarm (platform/clocks_timers.h): a worker thread waits on a timer set
// to the due time, then hands over to the thread that set it.

#include <utility>

#include "platform/clocks_timers.h"
#include "platform/win32/hand_over.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/worker_thread.h"

namespace platform {

namespace {

// What the worker needs, copied before it starts: one worker at a time, since
// cancel waits for the last to end before the next is made.
struct AlarmWork {
    HandOver::Ticket ticket;
    HANDLE timer;
    HANDLE stop;
};

DWORD WINAPI alarmWorker(void* parameter) {
    const AlarmWork work = *static_cast<const AlarmWork*>(parameter);
    const HANDLE handles[] = {work.stop, work.timer};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) HandOver::send(work.ticket);
    return 0;
}

}  // namespace

struct Alarm::Parts {
    // The worker goes before the hand-over's window, which it may still send to.
    HandOver handOver;
    ScopedHandle timer;
    AlarmWork work{};
    WorkerThread worker;
};

Alarm::Alarm() : parts_(std::make_unique<Parts>()) {}

Alarm::~Alarm() { cancel(); }

bool Alarm::set(int64_t due, std::function<void()> handler) {
    cancel();
    Parts& parts = *parts_;
    parts.timer.reset(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    // Absolute: a clock set right during a long wait moves the alarm with it.
    LARGE_INTEGER dueTime{};
    dueTime.QuadPart = due;
    parts.work = {parts.handOver.arm(std::move(handler)), parts.timer.get(), parts.worker.newStopEvent()};
    if (parts.timer && parts.work.stop != nullptr && parts.work.ticket.window != nullptr &&
        SetWaitableTimer(parts.timer.get(), &dueTime, 0, nullptr, nullptr, FALSE) &&
        parts.worker.start(alarmWorker, &parts.work)) {
        return true;
    }
    // Without a worker the wait would have to be this thread's, which would
    // handle no message meanwhile: no alarm, and the caller says so.
    cancel();
    return false;
}

void Alarm::cancel() {
    Parts& parts = *parts_;
    parts.handOver.disarm();
    parts.worker.stop();
    parts.timer.reset();
}

}  // namespace platform
