#include "commands/waiting_run.h"

#include <utility>

#include "commands/grid_click.h"
#include "platform/threads.h"
#include "pointer/warm_up.h"

WaitingRun::~WaitingRun() { releaseEscape(); }

std::vector<POINT> WaitingRun::screenPoints() {
    const std::shared_ptr<const RunReadiness> ready = prepared_.readiness();
    const RunPreview preview = ready ? ready->preview : previewRun(2);
    std::vector<POINT> points = preview.marks.gridPoints;
    if (preview.marks.clientOrigin) points.push_back(*preview.marks.clientOrigin);
    return points;
}

std::string WaitingRun::prepare(std::optional<RECT> dialog) {
    // For the whole wait, so that a press at any moment of it reaches this
    // program alone: it cancels the wait, or stops the run once it clicks.
    escapeClaimed_ = context_.window.claimEscapeKey();
    // The first pointer-moving injection is slow; made now, it is not the run's.
    warmPointerInput();
    if (options_.priorityWhileWaiting) holdPriorityUntilRun();
    return refresh(dialog);
}

std::string WaitingRun::refresh(std::optional<RECT> dialog) {
    prepared_.refresh(dialog);
    const std::shared_ptr<const RunReadiness> ready = prepared_.readiness();
    showMarks(*ready);
    return ready->verdict.warning;
}

// The run's marks where the target is now, with the start's own.
void WaitingRun::showMarks(const RunReadiness& ready) {
    RunMarks marks = ready.preview.marks;
    if (options_.markStart) options_.markStart(marks);
    context_.marks.show(marks);
}

void WaitingRun::holdPriorityUntilRun() {
    priorityHeld_ = true;
    platform::holdStartPriority(true);
}

bool WaitingRun::run(const StartCue& cue, const PreciseClock& clock, bool onWindowThread) {
    // The hotkey's message arrives in the window's thread's queue: a run made
    // there looks for it; one made elsewhere learns of it through stop_.
    std::optional<GridRunOutcome> made = prepared_.run({options_.label, cue, &clock, priorityHeld_},
                                                       {onWindowThread && escapeClaimed_, &stop_}, onWindowThread);
    if (!made) return false;
    outcome_ = std::move(made);
    return true;
}

void WaitingRun::stop() { stop_.store(true, std::memory_order_release); }

bool WaitingRun::refusedNow() { return prepared_.refusedNow(); }

void WaitingRun::endWithoutRun(std::string why) { noRunWhy_ = std::move(why); }

void WaitingRun::waitOver() {
    context_.marks.hide();
    if (priorityHeld_) platform::holdStartPriority(false);
    priorityHeld_ = false;
}

void WaitingRun::runAt(int64_t pcMoment, const StartCue& cue) {
    // The last word before the moment: the dialog has just gone, and the
    // hand-over left time enough for all of it.
    prepared_.refresh(std::nullopt);
    warmPointerInput();
    platform::holdStartPriority(true);
    const std::optional<PreciseClock> clock = waitUntilDue(pcMoment);
    if (!clock) {
        platform::holdStartPriority(false);
        givenUpByEscape_ = true;
        return;
    }
    outcome_ = prepared_.run({options_.label, cue, &*clock, true}, {escapeClaimed_, &stop_}, true);
}

void WaitingRun::finish() {
    if (outcome_) {
        endGridRun(context_, *outcome_, escapeClaimed_);
        escapeClaimed_ = false;
        reportGridRun(context_.window, *outcome_);
        context_.pointerHome.stop();
        return;
    }
    if (!noRunWhy_.empty()) {
        // Esc first: the box must be dismissable with it as any other.
        releaseEscape();
        context_.window.showWarning(noRunWhy_);
        return;
    }
    // The held key must close nothing.
    if (givenUpByEscape_) context_.window.swallowEscapePress();
    releaseEscape();
}

void WaitingRun::releaseEscape() {
    if (!escapeClaimed_) return;
    escapeClaimed_ = false;
    context_.window.releaseEscapeKey();
}
