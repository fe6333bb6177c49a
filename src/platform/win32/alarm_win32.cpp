// The alarm (platform.h's setAlarm): a worker thread waits on a timer set to
// the due time, then hands over to the thread that set it.

#include "platform/platform.h"
#include "platform/win32/hand_over.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/worker_thread.h"

namespace platform {

namespace {

// What the worker needs, copied before it starts: one worker at a time, since
// cancelAlarm waits for the last to end before the next is made.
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

class Alarm {
public:
    bool set(int64_t due, void (*handler)(void*), void* context);
    void cancel();

private:
    HandOver handOver_;
    ScopedHandle timer_;
    WorkerThread worker_;
    AlarmWork work_{};
};

Alarm alarm;

bool Alarm::set(int64_t due, void (*handler)(void*), void* context) {
    cancel();
    timer_.reset(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    // Absolute: a clock set right during a long wait moves the alarm with it.
    LARGE_INTEGER dueTime{};
    dueTime.QuadPart = due;
    work_ = {handOver_.arm(handler, context), timer_.get(), worker_.newStopEvent()};
    if (timer_ && work_.stop != nullptr && work_.ticket.window != nullptr &&
        SetWaitableTimer(timer_.get(), &dueTime, 0, nullptr, nullptr, FALSE) && worker_.start(alarmWorker, &work_)) {
        return true;
    }
    // Without a worker the wait would have to be this thread's, which would
    // handle no message meanwhile: no alarm, and the caller says so.
    cancel();
    return false;
}

void Alarm::cancel() {
    handOver_.disarm();
    worker_.stop();
    timer_.reset();
}

}  // namespace

bool setAlarm(int64_t due, void (*handler)(void*), void* context) { return alarm.set(due, handler, context); }

void cancelAlarm() { alarm.cancel(); }

}  // namespace platform
