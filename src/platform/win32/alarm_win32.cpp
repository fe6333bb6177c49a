// The alarm (platform.h's setAlarm): a worker thread waits on a timer set to
// the due time, then hands over with a sent notification to a message-only
// window of the thread that set it. A sent message is handled inside
// whatever message call that thread is in, a menu's or a box's modal loop as
// much as its own, ahead of every posted message; so the hand-over waits for
// no loop.

#include "platform/platform.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/window_base.h"

namespace platform {

namespace {

constexpr UINT kAlarmMessage = WM_APP + 17;
constexpr wchar_t kAlarmClass[] = L"VostrelAlarm";

// What the worker needs, copied before it starts: one worker at a time, since
// cancelAlarm waits for the last to end before the next is made.
struct AlarmWork {
    HWND window;
    HANDLE timer;
    HANDLE stop;
    WPARAM generation;
};

DWORD WINAPI alarmWorker(void* parameter) {
    const AlarmWork work = *static_cast<const AlarmWork*>(parameter);
    const HANDLE handles[] = {work.stop, work.timer};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        SendNotifyMessageW(work.window, kAlarmMessage, work.generation, 0);
    }
    return 0;
}

class Alarm final : public WindowBase {
public:
    void set(int64_t due, void (*handler)(void*), void* context);
    void cancel();

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window that receives the hand-over, on the thread that set the
    // alarm; made the first time.
    HWND window();

    ScopedHandle timer_;
    ScopedHandle stop_;  // set to end the worker early
    ScopedHandle thread_;
    AlarmWork work_{};
    WPARAM generation_ = 0;  // a hand-over of an alarm since cancelled is ignored
    void (*handler_)(void*) = nullptr;
    void* context_ = nullptr;
};

Alarm alarm;

HWND Alarm::window() {
    if (hwnd() == nullptr) {
        WNDCLASSEXW windowClass{};
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kAlarmClass;
        registerClass(windowClass);
        create(0, kAlarmClass, L"", 0, RECT{}, HWND_MESSAGE);
    }
    return hwnd();
}

LRESULT Alarm::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAlarmMessage) return DefWindowProcW(hwnd(), message, wParam, lParam);
    if (wParam == generation_ && handler_ != nullptr) {
        const auto handler = handler_;
        handler_ = nullptr;
        handler(context_);
    }
    return 0;
}

void Alarm::set(int64_t due, void (*handler)(void*), void* context) {
    cancel();
    handler_ = handler;
    context_ = context;
    ++generation_;
    timer_.reset(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Absolute: a clock set right during a long wait moves the alarm with it.
    LARGE_INTEGER dueTime{};
    dueTime.QuadPart = due;
    work_ = {window(), timer_.get(), stop_.get(), generation_};
    if (timer_ && stop_ && work_.window != nullptr &&
        SetWaitableTimer(timer_.get(), &dueTime, 0, nullptr, nullptr, FALSE)) {
        thread_.reset(CreateThread(nullptr, 0, alarmWorker, &work_, 0, nullptr));
    }
    if (!thread_) {
        // No worker: hand over from this thread's own queue instead, late
        // rather than never. (Without a window even that is impossible.)
        if (hwnd() != nullptr) PostMessageW(hwnd(), kAlarmMessage, generation_, 0);
    }
}

void Alarm::cancel() {
    handler_ = nullptr;
    ++generation_;
    if (thread_) {
        SetEvent(stop_.get());
        WaitForSingleObject(thread_.get(), INFINITE);
    }
    thread_.reset();
    stop_.reset();
    timer_.reset();
}

}  // namespace

void setAlarm(int64_t due, void (*handler)(void*), void* context) { alarm.set(due, handler, context); }

void cancelAlarm() { alarm.cancel(); }

}  // namespace platform
