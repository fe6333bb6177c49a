#pragma once
// The timed start dialog's behaviour apart from its window: what its lines
// say, the wait that 开始 begins with the run made ready, and the hand-over
// shortly before the set time, when the dialog goes and the command makes
// the run. The Windows dialog (app/win32/timed_start_dialog.cpp) shows it;
// the unit tests drive it directly.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clocks_timers.h"
#include "start/run_starter.h"

// How long before the set time the hand-over comes: time enough for the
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

protected:
    ~TimedStartView() = default;
};

class TimedStartModel {
public:
    explicit TimedStartModel(RunStarter& run) : run_(run) {}
    TimedStartModel(const TimedStartModel&) = delete;
    TimedStartModel& operator=(const TimedStartModel&) = delete;
    ~TimedStartModel();  // a wait still on is cancelled

    // The dialog that shows the model, while it is up.
    void attach(TimedStartView* view) { view_ = view; }

    // The next whole minute at least ten seconds away, as the field shows it.
    std::string initialFieldText() const;
    std::string nowLine() const;
    // The explaining line: what the typed time means, or while waiting the
    // time left and any warning about the target on a second line.
    std::string explainLine(std::string_view fieldUtf8) const;

    // 开始: makes the run ready and begins the wait for the typed time,
    // keeping the system and the display awake. False, and nothing begun,
    // when the text is not a time, a wait is already on, or the system gives
    // no alarm (the explaining line then says so until the next try).
    bool start(std::string_view fieldUtf8);
    // Ten times a second: the run kept ready, and what it says of the target.
    void tick();
    // 取消 while waiting: the wait ends with no click.
    void cancel();
    // Esc, the program's while the wait is on: as 取消.
    void escapePressed();

    bool waiting() const { return waiting_; }
    int64_t setTime() const { return setTime_; }
    // The hand-over came: the dialog has closed itself for the run.
    bool handedOver() const { return handedOver_; }

private:
    void onAlarm();
    void endWait();

    RunStarter& run_;
    TimedStartView* view_ = nullptr;
    bool waiting_ = false;
    bool alarmRefused_ = false;  // the last 开始 found no alarm to be had
    bool handedOver_ = false;
    int64_t setTime_ = 0;
    std::string warning_;  // what the run said of the target at the last tick
    platform::Alarm alarm_;
};
