#pragma once
// A waitable timer that wakes its waiter on time to a fraction of a
// millisecond where the system has one (Windows 10 version 1803 and later);
// elsewhere null, and the caller falls back to what the system clock's tick
// allows.

#include <windows.h>

#include "platform/win32/scoped_win.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

inline ScopedHandle makeHighResolutionTimer() {
    return ScopedHandle(
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
}
