#pragma once
// The timed start dialog's behaviour apart from its window: what its lines
// say, the standard time it may follow (对时), the wait that 开始 begins with
// the run made ready, and the hand-over shortly before the moment, when the
// dialog goes and the run is made once it has. The Windows dialog
// (app/win32/timed_start_dialog.cpp) shows it; the unit tests drive it
// directly.
//
// Until the standard time has been measured, the set time, the clock shown
// and the countdown are the PC's; from then on they are standard time, and
// the run starts when standard time reaches the set time, less the
// adjustment (提前).
//
// With 到点先刷新 chosen, the moment hands over to the refresh start
// instead (start/refresh_start_model.h): the dialog stays while it
// refreshes the page and watches, and goes once it has run or given up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clocks_timers.h"
#include "start/clock_sync.h"
#include "start/refresh_start_model.h"
#include "start/run_starter.h"

// How long before the moment the hand-over comes: time enough for the
// dialog, and any menu or drag of it, to go and their loops to return
// before the coarse wait and the spin.
inline constexpr int64_t kHandOverLead = 100 * 10'000;  // 100 ms in system time units

// What the dialog itself must do for the wait.
class TimedStartView {
public:
    // The hand-over: removes the dialog at once and ends its modal loop, and
    // any menu or mouse capture it holds, so that every loop returns.
    virtual void close() = 0;
    // Ends the dialog as 取消 does: Esc was pressed while it was the
    // program's, which it is from 开始 on.
    virtual void cancel() = 0;
    // Where the dialog is on the screen now; nothing once it has gone.
    virtual std::optional<RECT> outerRect() const = 0;
    // Moves the dialog where it covers none of `points`, near where it is:
    // a refresh start watches with the dialog up.
    virtual void moveClearOf(const std::vector<POINT>& points) = 0;

protected:
    ~TimedStartView() = default;
};

// When a handed-over run starts, and how its box tells it.
struct TimedRunMoment {
    int64_t pcMoment;                     // the PC's system time at which to click
    int64_t setTime;                      // the time typed, on the clock shown
    std::optional<int64_t> standardTime;  // the offset of standard time, when the times are on it
};

class TimedStartModel {
public:
    TimedStartModel(RunKeeper& ready, RunStarter& run, StandardTimeKept& kept, RefreshStartModel& refresh);
    TimedStartModel(const TimedStartModel&) = delete;
    TimedStartModel& operator=(const TimedStartModel&) = delete;
    ~TimedStartModel();  // a wait still on is cancelled, a measurement given up

    // The dialog that shows the model, while it is up.
    void attach(TimedStartView* view) { view_ = view; }

    // The next whole minute at least ten seconds away, as the field shows it.
    std::string initialFieldText() const;
    // The time servers and the adjustment as typed before, while the program runs.
    const std::string& serversText() const { return kept_.serversText; }
    const std::string& advanceText() const { return kept_.advanceText; }
    // "现在 14:59:58.3", on the clock shown.
    std::string nowLine() const;
    // The explaining line: what the typed time means, or while waiting the
    // time left and any warning about the target on a second line.
    std::string explainLine(std::string_view timeUtf8, std::string_view advanceUtf8) const;
    // Which clock the times are on, and how far it is from the PC's.
    std::string clockLine() const;
    // The refresh start's choices, which the dialog shows and changes.
    RefreshStartModel& refresh() { return refresh_; }

    // 对时: measures the standard time from the servers typed.
    void measure(std::string_view serversUtf8);
    // 开始: makes the run ready and begins the wait for the typed time,
    // keeping the system and the display awake. False, and nothing begun,
    // when the time or the adjustment is not one, the refresh start's
    // choices are not complete, a wait is already on, or the system gives
    // no alarm (the explaining line then says so until the next try).
    bool start(std::string_view timeUtf8, std::string_view advanceUtf8);
    // Ten times a second: the run kept ready, and what it says of the
    // target; the standard time measured again before a moment on it, when
    // the reading would be more than a minute old then.
    void tick();
    // 取消 while waiting: the wait ends with no click; a measurement under
    // way is given up.
    void cancel();
    // Esc, the program's while the wait is on: as 取消.
    void escapePressed();
    // Windows set the PC's clock (WM_TIMECHANGE): a moment on standard time
    // must not move with it.
    void systemTimeChanged();

    // From 开始 until the moment, and while the refresh start watches.
    bool waiting() const { return waiting_ || refresh_.looping(); }
    // The hand-over came: the dialog has closed itself for the run.
    bool handedOver() const { return handedOver_; }
    TimedRunMoment runMoment() const { return {moment_, setTime_, sync_.offset()}; }
    // Once the dialog has gone after the hand-over: the run, its first click
    // at the moment; or the refresh start's run, when its watch could not
    // make it. Nothing when there was no hand-over.
    void runHandedOver();
    // The refresh start made its run while the dialog was up.
    bool ran() const { return refresh_.ran(); }

private:
    int64_t clockNow() const;  // the clock shown: standard time once measured
    void onAlarm();
    void beginRefresh();
    std::optional<RECT> dialogRect() const;
    void clockChanged();
    void scheduleRemeasure();
    void remeasureBeforeMoment();
    bool setAlarm();
    void endWait();

    RunKeeper& ready_;
    RunStarter& run_;
    StandardTimeKept& kept_;
    RefreshStartModel& refresh_;
    ClockSync sync_;
    TimedStartView* view_ = nullptr;
    bool waiting_ = false;
    bool alarmRefused_ = false;  // the last 开始 found no alarm to be had
    bool handedOver_ = false;
    bool refreshing_ = false;  // the wait begun refreshes first
    int64_t setTime_ = 0;      // on the clock shown
    int32_t advanceMs_ = 0;
    int64_t moment_ = 0;  // on the PC's clock
    std::optional<int64_t> remeasureAt_;
    bool remeasured_ = false;  // the measurement before the moment was made, whatever came of it
    std::string warning_;      // what the run said of the target at the last tick
    platform::Alarm alarm_;
};
