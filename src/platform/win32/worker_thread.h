#pragma once
// A thread that waits or watches for the thread that starts it, and is told to
// stop by an event of its own: the alarm's worker and the screen watch's.

#include <windows.h>

#include "platform/win32/scoped_win.h"

class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { stop(); }

    // A new event for the next worker to stop on, or null when the system
    // would not make one; the worker's work carries it.
    HANDLE newStopEvent() {
        stop();
        stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        return stop_.get();
    }
    // Starts `routine(work)`; false when no thread could be made.
    bool start(LPTHREAD_START_ROUTINE routine, void* work) {
        if (stop_) thread_.reset(CreateThread(nullptr, 0, routine, work, 0, nullptr));
        return static_cast<bool>(thread_);
    }
    // Sets the stop event and waits for the worker to end.
    void stop() {
        if (thread_) {
            SetEvent(stop_.get());
            WaitForSingleObject(thread_.get(), INFINITE);
        }
        thread_.reset();
        stop_.reset();
    }

private:
    ScopedHandle stop_;
    ScopedHandle thread_;
};
