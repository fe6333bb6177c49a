#pragma once
// The timed start dialog's behaviour apart from its window: what its lines
// say, the wait that 开始 begins, and the hand-over to the command shortly
// before the set time. The Windows dialog (app/win32/timed_start_dialog.cpp)
// shows it; the unit tests drive it directly.

#include <cstdint>
#include <string>
#include <string_view>

// What a timed start asks of whoever runs it, all on the user-interface thread.
struct TimedStartEvents {
    void (*waitStarted)();          // 开始 began a wait
    std::string (*targetWarning)();  // about ten times a second while waiting: what is wrong with the target, or ""
    void (*waitEnded)();            // the wait is over, cancelled or at its time; the dialog is already gone
    // The set time is `kHandOverLead` away: wait for it precisely, then run.
    // Called from whichever message loop runs at that moment.
    void (*handOver)(int64_t setTime);
};

// How long before the set time the dialog goes and the command takes over:
// time enough to remove the dialog and for a coarse wait and a spin.
inline constexpr int64_t kHandOverLead = 100 * 10'000;  // 100 ms in system time units

// What the dialog itself must do when the command takes over.
class TimedStartView {
public:
    // Removes the dialog at once, ending any menu or mouse capture it holds.
    virtual void close() = 0;

protected:
    ~TimedStartView() = default;
};

class TimedStart {
public:
    TimedStart(const TimedStartEvents& events, TimedStartView& view) : events_(events), view_(view) {}
    TimedStart(const TimedStart&) = delete;
    TimedStart& operator=(const TimedStart&) = delete;
    ~TimedStart();  // a wait still on is cancelled

    // The next whole minute at least ten seconds away, as the field shows it.
    std::string initialFieldText() const;
    std::string nowLine() const;
    // The explaining line: what the typed time means, or while waiting the
    // time left and any warning about the target on a second line.
    std::string explainLine(std::string_view fieldUtf8) const;

    // 开始: begins the wait for the typed time, keeping the system and the
    // display awake. False, and nothing begun, when the text is not a time
    // or a wait is already on.
    bool start(std::string_view fieldUtf8);
    // 取消 or Esc while waiting: the wait ends with no click.
    void cancel();
    bool waiting() const { return waiting_; }
    int64_t setTime() const { return setTime_; }

private:
    static void alarm(void* self);
    void endWait();

    TimedStartEvents events_;
    TimedStartView& view_;
    bool waiting_ = false;
    int64_t setTime_ = 0;
};
