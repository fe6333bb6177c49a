#include "start/timed_start_model.h"

#include <optional>

#include "platform/clocks_timers.h"
#include "platform/threads.h"
#include "start/advance_field.h"
#include "start/standard_moment.h"
#include "start/start_time.h"

namespace {

constexpr const char* kAdvanceHint = "提前请填 -10000 到 10000 之间的毫秒数";

}  // namespace

TimedStartModel::TimedStartModel(RunKeeper& ready, RunStarter& run, StandardTimeKept& kept, RefreshStartModel& refresh)
    : ready_(ready), run_(run), kept_(kept), refresh_(refresh), sync_(kept) {
    sync_.onChange([this] { clockChanged(); });
    // The refresh start has run, or given up: the dialog goes, the run's
    // box comes once it has.
    refresh_.onEnd([this] {
        handedOver_ = true;
        endWait();
        if (view_ != nullptr) view_->close();
    });
}

// A wait the dialog did not end itself is given up like a cancelled one.
TimedStartModel::~TimedStartModel() {
    cancel();
    sync_.giveUp();
}

int64_t TimedStartModel::clockNow() const { return platform::systemTime() + sync_.offset().value_or(0); }

std::string TimedStartModel::initialFieldText() const {
    return formatHourMinute(initialStartTime(localTimeOfDay(clockNow())));
}

std::string TimedStartModel::nowLine() const { return ::nowLine(clockNow()); }

std::string TimedStartModel::explainLine(std::string_view timeUtf8, std::string_view advanceUtf8) const {
    const int64_t now = clockNow();
    if (refresh_.looping()) return refresh_.loopLine();
    if (!waiting_) {
        if (alarmRefused_) return "无法定时，请重试";
        if (parseTimeOfDay(timeUtf8) && !parseAdvanceMs(advanceUtf8)) return kAdvanceHint;
        if (const std::string problem = refresh_.problem(); !problem.empty() && parseTimeOfDay(timeUtf8)) {
            return problem;
        }
        return plannedLine(timeUtf8, now);
    }
    std::string line = refreshing_ ? refreshCountdownLine(setTime_, now) : countdownLine(setTime_, now);
    const std::string warning = !warning_.empty() || !refreshing_ ? warning_ : refresh_.warning();
    if (!warning.empty()) line += "\r\n" + warning;
    return line;
}

std::string TimedStartModel::clockLine() const { return sync_.line(platform::systemTime()); }

void TimedStartModel::measure(std::string_view serversUtf8) { sync_.measure(serversUtf8, false); }

bool TimedStartModel::start(std::string_view timeUtf8, std::string_view advanceUtf8) {
    if (waiting_) return false;
    kept_.advanceText = std::string(advanceUtf8);
    const std::optional<int32_t> timeOfDay = parseTimeOfDay(timeUtf8);
    const std::optional<int32_t> advance = parseAdvanceMs(advanceUtf8);
    if (!timeOfDay || !advance || !refresh_.problem().empty()) return false;
    const std::optional<StartMoment> moment = nextOccurrence(*timeOfDay, clockNow());
    if (!moment) return false;
    waiting_ = true;
    alarmRefused_ = false;
    setTime_ = moment->due;
    advanceMs_ = *advance;
    moment_ = pcMoment(setTime_, sync_.offset().value_or(0), advanceMs_);
    remeasured_ = false;
    scheduleRemeasure();
    refreshing_ = refresh_.chosen();
    platform::keepAwake(true);
    if (refreshing_) {
        // The dialog stays up while the page is refreshed and watched: out
        // of the run's way, and of the cell and the button.
        std::vector<POINT> points = ready_.screenPoints();
        const std::vector<POINT> refreshPoints = refresh_.keptClearPoints();
        points.insert(points.end(), refreshPoints.begin(), refreshPoints.end());
        if (view_ != nullptr) view_->moveClearOf(points);
    }
    // Otherwise the dialog goes before the run: it lies over none of the run's points then.
    warning_ = ready_.prepare(dialogRect());
    if (!setAlarm()) {
        // Never a hand-over now: the run would wait on this thread, which
        // would handle nothing until the set time.
        cancel();
        alarmRefused_ = true;
        return false;
    }
    return true;
}

bool TimedStartModel::setAlarm() {
    return alarm_.set(moment_ - kHandOverLead, [this] { onAlarm(); });
}

void TimedStartModel::tick() {
    refresh_.tick(dialogRect());
    if (waiting_) {
        warning_ = ready_.refresh(dialogRect());
        remeasureBeforeMoment();
    }
    sync_.tick();
}

// Quietly, once, when the reading would be more than a minute old at the
// moment. Until the servers may be asked again the next tick tries again:
// their last burst, a failed one, was less than 15 s ago. A measurement
// still on when the moment is near is given up, so that its answer cannot
// move the moment under the hand-over; the reading it would have replaced
// stays, as it does when the measurement fails. (The tick measures what a
// set clock put off after this, so that nothing begins in the last second.)
void TimedStartModel::remeasureBeforeMoment() {
    const int64_t now = platform::systemTime();
    if (now >= moment_ - kLastMeasurementBeforeMoment) {
        // Nor may one begin: not the one a set clock put off either.
        remeasureAt_.reset();
        sync_.giveUp();
        return;
    }
    if (!remeasureAt_ || now < *remeasureAt_ || sync_.measuring()) return;
    if (sync_.measure(kept_.serversText, true) == ClockSync::Began::tooSoon) return;
    remeasureAt_.reset();
    remeasured_ = true;
}

void TimedStartModel::scheduleRemeasure() {
    const bool due = sync_.offset() && !remeasured_;
    remeasureAt_ = due ? remeasureAt(sync_.readingAge(), platform::systemTime(), moment_) : std::nullopt;
}

// The standard time changed (measured, measured again, carried over a step
// of the PC's clock, or a measurement failed): the set time stays on the
// clock shown, the moment on the PC's clock moves with the offset, and the
// reading's age at the moment says whether to measure again before it.
void TimedStartModel::clockChanged() {
    if (!waiting_) return;
    const int64_t moment = pcMoment(setTime_, sync_.offset().value_or(0), advanceMs_);
    const bool moved = moment != moment_;
    moment_ = moment;
    scheduleRemeasure();
    if (moved && !setAlarm()) {
        cancel();
        alarmRefused_ = true;
    }
}

void TimedStartModel::systemTimeChanged() { sync_.clockStepped(); }

void TimedStartModel::cancel() {
    sync_.giveUp();
    const bool waited = waiting();  // the wait, or the refresh start's loop after it
    refresh_.cancel();
    if (waited) endWait();
}

void TimedStartModel::escapePressed() {
    // A run being made on the refresh start's watch stops; it ends as runs do.
    if (refresh_.stopRunOnWatch()) return;
    if (waiting() && view_ != nullptr) view_->cancel();
}

// Where the dialog is, which a run made while it is up must not click
// through: only a refresh start makes one then.
std::optional<RECT> TimedStartModel::dialogRect() const {
    if (!refreshing_ || view_ == nullptr) return std::nullopt;
    return view_->outerRect();
}

void TimedStartModel::endWait() {
    alarm_.cancel();
    platform::keepAwake(false);
    waiting_ = false;
    warning_.clear();
    ready_.waitOver();
}

// Called from whichever message loop runs: the dialog's, a menu's, a drag's.
// No click may be made from here: a menu's loop holds the mouse until it has
// returned. So everything ends here, and the run is made once the dialog has
// gone (runHandedOver).
void TimedStartModel::onAlarm() {
    if (!waiting_) return;
    sync_.giveUp();
    if (refreshing_) {
        beginRefresh();
        return;
    }
    handedOver_ = true;
    endWait();
    if (view_ != nullptr) view_->close();
}

// The refresh start takes the moment over, with the run kept ready and the
// marks as they are; the wait for the alarm is over.
void TimedStartModel::beginRefresh() {
    alarm_.cancel();
    waiting_ = false;
    const TimedRunMoment moment = runMoment();
    if (!refresh_.begin(moment.pcMoment, {moment.setTime, moment.standardTime, std::nullopt},
                        sync_.offset().value_or(0))) {
        // No worker to watch with: nothing is refreshed, and the user is told.
        endWait();
        alarmRefused_ = true;
    }
}

void TimedStartModel::runHandedOver() {
    if (!handedOver_) return;
    if (refreshing_) {
        refresh_.runIfLeft();
        return;
    }
    const TimedRunMoment moment = runMoment();
    run_.runAt(moment.pcMoment, {moment.setTime, moment.standardTime, std::nullopt});
}
