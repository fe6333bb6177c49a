#include "start/timed_start_model.h"

#include <optional>

#include "platform/clocks_timers.h"
#include "platform/threads.h"
#include "start/start_time.h"

// A wait the dialog did not end itself is given up like a cancelled one.
TimedStartModel::~TimedStartModel() { cancel(); }

std::string TimedStartModel::initialFieldText() const {
    return formatHourMinute(initialStartTime(localTimeOfDay(platform::systemTime())));
}

std::string TimedStartModel::nowLine() const { return ::nowLine(platform::systemTime()); }

std::string TimedStartModel::explainLine(std::string_view fieldUtf8) const {
    const int64_t now = platform::systemTime();
    if (!waiting_) return alarmRefused_ ? "无法定时，请重试" : plannedLine(fieldUtf8, now);
    std::string line = countdownLine(setTime_, now);
    if (!warning_.empty()) line += "\r\n" + warning_;
    return line;
}

bool TimedStartModel::start(std::string_view fieldUtf8) {
    if (waiting_) return false;
    const std::optional<int32_t> timeOfDay = parseTimeOfDay(fieldUtf8);
    if (!timeOfDay) return false;
    const std::optional<StartMoment> moment = nextOccurrence(*timeOfDay, platform::systemTime());
    if (!moment) return false;
    waiting_ = true;
    alarmRefused_ = false;
    setTime_ = moment->due;
    platform::keepAwake(true);
    // The dialog goes before the run: it lies over none of the run's points then.
    warning_ = run_.prepare(std::nullopt);
    if (!alarm_.set(setTime_ - kHandOverLead, [this] { onAlarm(); })) {
        // Never a hand-over now: the run would wait on this thread, which
        // would handle nothing until the set time.
        cancel();
        alarmRefused_ = true;
        return false;
    }
    return true;
}

void TimedStartModel::tick() {
    if (waiting_) warning_ = run_.refresh(std::nullopt);
}

void TimedStartModel::cancel() {
    if (!waiting_) return;
    endWait();
}

void TimedStartModel::escapePressed() {
    if (waiting_ && view_ != nullptr) view_->cancel();
}

void TimedStartModel::endWait() {
    alarm_.cancel();
    platform::keepAwake(false);
    waiting_ = false;
    warning_.clear();
    run_.waitOver();
}

// Called from whichever message loop runs: the dialog's, a menu's, a drag's.
// No click may be made from here: a menu's loop holds the mouse until it has
// returned. So everything ends here, and the command makes the run once the
// dialog has gone.
void TimedStartModel::onAlarm() {
    if (!waiting_) return;
    handedOver_ = true;
    endWait();
    if (view_ != nullptr) view_->close();
}
