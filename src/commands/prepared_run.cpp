#include "commands/prepared_run.h"

#include <utility>

#include "app/dialog_placement.h"
#include "app/grid_state.h"
#include "platform/threads.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's, in error boxes

bool dialogCovers(const std::optional<RECT>& dialog, const RunPreview& preview) {
    if (!dialog) return false;
    if (preview.marks.clientOrigin && coversAny(*dialog, std::span(&*preview.marks.clientOrigin, 1))) return true;
    return coversAny(*dialog, preview.marks.gridPoints);
}

// The refusal of a run made now from `ready`: its verdict's, or what a quick
// look at the target now finds; nothing when it may click.
const char* refusalNow(const RunReadiness& ready) {
    if (ready.verdict.refusal != nullptr) return ready.verdict.refusal;
    return refusalAtTheMoment(ready.target, ready.verdict.owner);
}

}  // namespace

void PreparedRun::refresh(std::optional<RECT> dialog, bool waits) {
    auto reading = std::make_shared<RunReadiness>();
    reading->target = gridState.targetWindow;
    reading->grid = runGridNow(kRoutine);
    reading->verdict = judgeTarget();
    reading->setup = readClickRunSetup();
    if (waits) reading->preview = previewRun(kRoutine);
    reading->coveredByDialog = dialogCovers(dialog, reading->preview);
    // The old reading is let go outside the lock: freeing it takes longer.
    std::shared_ptr<const RunReadiness> old = std::move(reading);
    lock_.lock();
    readiness_.swap(old);
    lock_.unlock();
}

std::shared_ptr<const RunReadiness> PreparedRun::readiness() const {
    lock_.lock();
    std::shared_ptr<const RunReadiness> reading = readiness_;
    lock_.unlock();
    return reading;
}

std::optional<GridRunOutcome> PreparedRun::run(const RunMoment& moment, EscapeSignals escape,
                                               bool onWindowThread) const {
    const std::shared_ptr<const RunReadiness> ready = readiness();
    if (!ready || (ready->coveredByDialog && !onWindowThread)) return std::nullopt;
    GridRunOutcome outcome{refusalNow(*ready), std::nullopt, moment.label, moment.cue};
    if (outcome.refusal != nullptr) {
        // No click: the priority raised for it goes back now.
        if (moment.releasePriority) platform::holdStartPriority(false);
        return outcome;
    }
    ClickRun& run = outcome.run.emplace(ready->setup, escape);
    if (moment.clock != nullptr) run.stampFirstClick(*moment.clock);
    if (moment.releasePriority) run.releaseStartPriorityAfterFirstClick();
    forEachRunPoint(ready->grid, [&](int32_t x, int32_t y) { return run.click(ready->target, x, y); });
    run.finish();
    return outcome;
}

bool PreparedRun::refusedNow() const {
    const std::shared_ptr<const RunReadiness> ready = readiness();
    return ready && refusalNow(*ready) != nullptr;
}
