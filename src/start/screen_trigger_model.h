#pragma once
// The dialog 变色点击 apart from its window: what its lines say, the watch
// that 开始 begins, and the run the moment the first slot changes. The
// Windows dialog (app/win32/screen_trigger_dialog.cpp) shows it; the unit
// tests drive it directly.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/threads.h"

#include "core/precise_wait.h"
#include "start/screen_watch.h"

// What a screen-triggered start asks of whoever runs it, all on the
// user-interface thread.
struct ScreenTriggerEvents {
    std::function<void(const RECT& watchedSquare)> watchStarted;  // 开始 began a watch of that square
    // About ten times a second while watching: a warning about the target, or "".
    std::function<std::string()> watchTick;
    // The first slot changed, seen at `changeSeenAt`: the run, made at once
    // while the dialog is still up; its first click is timed on `clock`.
    std::function<void(int64_t changeSeenAt, const PreciseClock& clock)> changed;
    std::function<void()> watchEnded;  // the watch is over: cancelled, or after the run
    // The screen points the run would click now: the dialog must cover none
    // of them when it runs.
    std::function<std::vector<POINT>()> runPoints;
};

// What the dialog itself must do for the run.
class ScreenTriggerView {
public:
    // The change has come: have the model run as soon as no menu or drag of
    // the dialog holds the mouse (at once when none does), ending them.
    virtual void runWhenFree() = 0;
    // Removes the dialog and ends its modal loop.
    virtual void close() = 0;

protected:
    ~ScreenTriggerView() = default;
};

class ScreenTriggerModel {
public:
    ScreenTriggerModel(const WatchedSlot& slot, ScreenTriggerEvents events, ScreenTriggerView& view)
        : slot_(slot), events_(std::move(events)), view_(view) {}
    ScreenTriggerModel(const ScreenTriggerModel&) = delete;
    ScreenTriggerModel& operator=(const ScreenTriggerModel&) = delete;
    ~ScreenTriggerModel();  // a watch still on is ended

    // "第一个点 (30, 40) 一变色就开始点击"
    std::string watchLine() const;
    // The watched square's colour now, as its mean; nothing when it cannot be read.
    std::optional<uint32_t> presentColour();
    // "现在的颜色 #C8C8C8", or "现在的颜色 -" when it cannot be read.
    std::string colourLine(std::optional<uint32_t> colour) const;
    // What to do, or while watching how long it has watched, and any warning
    // on a second line.
    std::string stateLine() const;

    // 开始: begins the watch, keeping the system and the display awake. False,
    // and nothing begun, when a watch is already on or could not be begun.
    bool start();
    // 取消 or Esc while watching: the watch ends with no click.
    void cancel();
    bool watching() const { return watching_; }
    // Called by the view once it is free: makes the run.
    void run();
    bool ran() const { return ran_; }

private:
    void handOver();
    void endWatch();
    std::string warning() const;

    WatchedSlot slot_;
    ScreenTriggerEvents events_;
    ScreenTriggerView& view_;
    std::optional<PreciseClock> clock_;
    std::optional<ScreenWatch> watch_;
    std::optional<platform::ScreenReader> sampler_;  // this thread's reader, for the colour shown
    bool watching_ = false;
    bool failed_ = false;  // the last 开始 could not begin a watch
    bool ran_ = false;
    int64_t watchingSince_ = 0;
    platform::Watch worker_;  // makes the watch's looks
};
