#pragma once
// The timed start dialog's behaviour apart from its window: what its lines
// say, the wait that 开始 begins, and the hand-over shortly before the set
// time, when the dialog goes and the command takes over. The Windows dialog (app/win32/timed_start_dialog.cpp)
// shows it; the unit tests drive it directly.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clocks_timers.h"

// What a timed start asks of whoever runs it, all on the user-interface thread.
struct TimedStartEvents {
    std::function<void()> waitStarted;      // 开始 began a wait
    std::function<std::string()> waitTick;  // about ten times a second while waiting: a warning about the target, or ""
    std::function<void()> waitEnded;  // the wait is over, cancelled or handed over; at the hand-over the dialog is gone
};

// How long before the set time the hand-over comes: time enough for the
// dialog, and any menu or drag of it, to go and their loops to return
// before the coarse wait and the spin.
inline constexpr int64_t kHandOverLead = 100 * 10'000;  // 100 ms in system time units

// What the dialog itself must do when the command takes over.
class TimedStartView {
public:
    // Removes the dialog at once and ends its modal loop, and any menu or
    // mouse capture it holds, so that every loop returns.
    virtual void close() = 0;

protected:
    ~TimedStartView() = default;
};

class TimedStartModel {
public:
    TimedStartModel(TimedStartEvents events, TimedStartView& view) : events_(std::move(events)), view_(view) {}
    TimedStartModel(const TimedStartModel&) = delete;
    TimedStartModel& operator=(const TimedStartModel&) = delete;
    ~TimedStartModel();  // a wait still on is cancelled

    // The next whole minute at least ten seconds away, as the field shows it.
    std::string initialFieldText() const;
    std::string nowLine() const;
    // The explaining line: what the typed time means, or while waiting the
    // time left and any warning about the target on a second line.
    std::string explainLine(std::string_view fieldUtf8) const;

    // 开始: begins the wait for the typed time, keeping the system and the
    // display awake. False, and nothing begun, when the text is not a time,
    // a wait is already on, or the system gives no alarm (the explaining
    // line then says so until the next try).
    bool start(std::string_view fieldUtf8);
    // 取消 or Esc while waiting: the wait ends with no click.
    void cancel();
    bool waiting() const { return waiting_; }
    int64_t setTime() const { return setTime_; }
    // The hand-over came: the dialog has closed itself for the run.
    bool handedOver() const { return handedOver_; }

private:
    void onAlarm();
    void endWait();

    TimedStartEvents events_;
    TimedStartView& view_;
    bool waiting_ = false;
    bool alarmRefused_ = false;  // the last 开始 found no alarm to be had
    bool handedOver_ = false;
    int64_t setTime_ = 0;
    platform::Alarm alarm_;
};
