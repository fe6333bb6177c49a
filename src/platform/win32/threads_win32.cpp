// The start's priority and keeping the system awake (platform/threads.h);
// the watch has a file of its own (watch_win32.cpp).

#include "platform/threads.h"

#include <windows.h>

#include "platform/win32/look_up.h"
#include "platform/win32/scoped_win.h"

namespace platform {

namespace {

// What was raised, to be put back. The priority class and the power
// throttling are the process's, one for all its threads: so is this record
// of them, and of the one thread raised with them.
struct RaisedPriority {
    bool held = false;
    DWORD previousClass = NORMAL_PRIORITY_CLASS;
    int previousThreadPriority = THREAD_PRIORITY_NORMAL;
    ScopedHandle thread;  // the thread raised: a real handle, so that another thread can put it back
};

RaisedPriority& raised() {
    static RaisedPriority record;
    return record;
}

void setPowerThrottling(bool on) {
    // Windows 8 and later have SetProcessInformation, 10 version 1709 and
    // later this class of it; elsewhere it fails, and nothing is lost.
    using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, void*, DWORD);
    static const auto setProcessInformation =
        lookUp<SetProcessInformationFunction>(L"kernel32.dll", "SetProcessInformation");
    if (setProcessInformation == nullptr) return;
    // On: the execution speed is controlled, and not throttled. Off: not
    // controlled, so that the system decides again.
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    state.ControlMask = on ? PROCESS_POWER_THROTTLING_EXECUTION_SPEED : 0;
    state.StateMask = 0;
    setProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state));
}

}  // namespace

void holdStartPriority(bool on) {
    RaisedPriority& record = raised();
    if (on == record.held) return;
    record.held = on;
    if (on) {
        // What there was before, to put back: the user may have started the
        // program at a priority of their own.
        record.previousClass = GetPriorityClass(GetCurrentProcess());
        record.previousThreadPriority = GetThreadPriority(GetCurrentThread());
        if (record.previousClass == 0) record.previousClass = NORMAL_PRIORITY_CLASS;
        if (record.previousThreadPriority == THREAD_PRIORITY_ERROR_RETURN) {
            record.previousThreadPriority = THREAD_PRIORITY_NORMAL;
        }
        HANDLE thread = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread,
                        THREAD_SET_INFORMATION | THREAD_QUERY_INFORMATION, FALSE, 0);
        record.thread.reset(thread);
        SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    } else {
        SetPriorityClass(GetCurrentProcess(), record.previousClass);
        if (record.thread) SetThreadPriority(record.thread.get(), record.previousThreadPriority);
        record.thread.reset();
    }
    setPowerThrottling(on);
}

void keepAwake(bool on) {
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

}  // namespace platform
