#pragma once
// Threads and hand-over: a worker that watches for a moment and hands over to
// the thread that started it, and what the last moments before a run's first
// click ask of the scheduler and the power manager.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// One look of a watch, made on the watch's own thread.
struct WatchStep {
    bool handOver;      // what was watched for has come: stop and hand over
    int64_t waitUnits;  // otherwise how long after this look began to look again, 100 ns units
};

// Calls a look again and again on a worker thread that does nothing else, at
// time-critical priority, waiting between looks as each answers, until one
// answers handOver; then the hand-over is called on the thread that started
// it, from whichever message loop runs there then, a menu's or a drag's as
// much as a dialog's (as the alarm's hand-over). A look that took longer than
// the wait it asks for is followed by the next at once, never by a backlog.
class Watch {
public:
    Watch();
    ~Watch();  // stops it
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // False, and no worker, when the system would not make one. Starting it
    // again replaces the watch before.
    bool start(std::function<WatchStep()> look, std::function<void()> handOver);
    // Ends the watch and waits for its worker: after it, no look is made and
    // the hand-over of that watch never comes.
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Work done on a thread of its own, then handed over to the thread that
// started it, from whichever message loop runs there. Given up, it is left to
// end on its own and nobody hears of it: work that waits on the system (a
// name being resolved) cannot be cut short, and nobody should wait for it.
class Job {
public:
    Job();
    ~Job();  // gives it up
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs `work` on a new thread, with a flag that is set when the job is
    // given up; then `done` on this thread, unless it was given up. The work
    // must own what it uses: it may outlive everything here. False, and
    // nothing run, when the system gives no thread. Starting it again gives
    // up the job before.
    bool start(std::function<void(const std::atomic<bool>& givenUp)> work, std::function<void()> done);
    void giveUp();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The last moments before a run's first click, on Windows, where they are
// scheduled: `on` raises this process to HIGH_PRIORITY_CLASS, opts it out of
// power throttling (Windows 11 would otherwise run a program in the
// background on its efficient cores, at a low clock) and raises the calling
// thread to THREAD_PRIORITY_TIME_CRITICAL; off puts all three back as they
// were, whichever thread asks. Asking for what already holds changes nothing.
// Failures are ignored: the run goes on at normal priority.
void holdStartPriority(bool on);

// Keeps the system and the display from sleeping while `on`
// (SetThreadExecutionState, for the calling thread).
void keepAwake(bool on);

}  // namespace platform
