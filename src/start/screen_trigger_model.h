#pragma once
// The dialog 变色点击 apart from its window: what its lines say, the watch
// that 开始 begins with the run made ready, and the run the moment the first
// slot changes. The Windows dialog (app/win32/screen_trigger_dialog.cpp)
// shows it; the unit tests drive it directly.
//
// The run is made on the thread that saw the change, the watch's own, which
// is the quickest way to its first click: no hand-over to the window's
// thread comes before it. Only when that thread cannot make it (a menu's or
// a drag's loop of the dialog holds the mouse, which a click would end, or
// the dialog lies over one of the run's points) is it made on the window's
// thread, once the dialog has let go of the mouse and stepped aside.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/precise_wait.h"
#include "platform/screen.h"
#include "platform/threads.h"
#include "start/run_starter.h"
#include "start/screen_watch.h"

// What the dialog itself must do for the watch and the run.
class ScreenTriggerView {
public:
    // The change has come and the run must be made on the window's thread:
    // call the model's runNow as soon as no menu or drag of the dialog holds
    // the mouse (at once when none does), ending them, and with the dialog
    // out of the run's way.
    virtual void runWhenFree() = 0;
    // Removes the dialog and ends its modal loop.
    virtual void close() = 0;
    // Ends the dialog as 取消 does: Esc was pressed while it was the
    // program's, which it is from 开始 on.
    virtual void cancel() = 0;
    // Where the dialog is on the screen now.
    virtual std::optional<RECT> outerRect() const = 0;

protected:
    ~ScreenTriggerView() = default;
};

class ScreenTriggerModel {
public:
    ScreenTriggerModel(const WatchedSlot& slot, RunKeeper& ready, RunStarter& run)
        : slot_(slot), ready_(ready), run_(run) {}
    ScreenTriggerModel(const ScreenTriggerModel&) = delete;
    ScreenTriggerModel& operator=(const ScreenTriggerModel&) = delete;
    ~ScreenTriggerModel();  // a watch still on is ended

    // The dialog that shows the model, while it is up.
    void attach(ScreenTriggerView* view) { view_ = view; }

    // "第一个点 (30, 40) 一变色就开始点击"
    std::string watchLine() const;
    // Where the run's points are on the screen now: the dialog goes clear of them.
    std::vector<POINT> runPoints() { return ready_.screenPoints(); }
    // The watched square's colour now, as its mean; nothing when it cannot be read.
    std::optional<uint32_t> presentColour();
    // "现在的颜色 #C8C8C8", or "现在的颜色 -" when it cannot be read.
    std::string colourLine(std::optional<uint32_t> colour) const;
    // What to do, or while watching how long it has watched, and any warning
    // on a second line.
    std::string stateLine() const;

    // 开始: makes the run ready and begins the watch, keeping the system and
    // the display awake. False, and nothing begun, when a watch is already on
    // or could not be begun.
    bool start();
    // Ten times a second: the run kept ready, and what it says of the target.
    void tick();
    // 取消 while watching: the watch ends with no click, unless the run has
    // begun already, which then stops before its next click and ends as
    // runs do.
    void cancel();
    // Esc, the program's from 开始 on: as 取消 while watching; while the
    // run is made on the watch's thread, it stops that run.
    void escapePressed();
    // A menu's or a drag's loop of the dialog holds the mouse, or has let it
    // go: while one does, the run waits for the window's thread. Said by the
    // dialog as the loop begins and ends.
    void setMouseHeld(bool held);
    // The view is free after runWhenFree: the run, on the window's thread.
    void runNow();

    bool watching() const { return watching_; }
    // The run was made (or given up by the target's verdict) while the dialog was up.
    bool ran() const { return ran_; }

private:
    platform::WatchStep look();  // on the watch's thread
    void handOver();             // back on the window's thread
    void finishRun();
    void endWatch();
    std::string warning() const;
    std::optional<RECT> dialogRect() const;

    WatchedSlot slot_;
    RunKeeper& ready_;
    RunStarter& run_;
    ScreenTriggerView* view_ = nullptr;
    std::optional<PreciseClock> clock_;
    std::optional<ScreenWatch> watch_;
    std::optional<platform::ScreenReader> sampler_;  // this thread's reader, for the colour shown
    bool watching_ = false;
    bool failed_ = false;  // the last 开始 could not begin a watch
    bool ran_ = false;
    int64_t watchingSince_ = 0;
    std::string targetWarning_;  // what the run said of the target at the last tick
    std::atomic<bool> mouseHeld_{false};
    std::atomic<bool> runningOnWatch_{false};  // the watch's thread is making the run
    std::atomic<bool> ranOnWatch_{false};      // and has made it
    platform::Watch worker_;                   // makes the watch's looks
};
