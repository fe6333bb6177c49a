#include "commands/screen_trigger.h"

#include <optional>
#include <string>
#include <vector>

#include "app/grid_state.h"
#include "app/run_marks.h"
#include "app/screen_trigger_dialog.h"
#include "app/window_services.h"
#include "commands/grid_click.h"
#include "commands/run_preview.h"
#include "commands/target_checks.h"
#include "core/wrapping.h"
#include "platform/platform.h"
#include "pointer/warm_up.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's: the marks are its points

WatchedSlot watchedSlot() {
    // The spacing between the first two columns and rows, as the capture made them.
    const auto spacing = [](IntList& list, int32_t count) {
        return count >= 2 ? wrappingSub(list.at(2, {kRoutine, 1}), list.at(1, {kRoutine, 1})) : 0;
    };
    return {gridState.targetWindow, gridState.origin, spacing(gridState.xList, gridState.columnCount),
            spacing(gridState.yList, gridState.rowCount)};
}

std::optional<GridRunOutcome> triggeredRun;

// The run's marks where the target is now, none inside the watched square:
// its pixels must be the target's own.
void showMarks() {
    RunMarks marks = previewRun(kRoutine).marks;
    const WatchedSlot slot = watchedSlot();
    if (const std::optional<POINT> point = firstPointOnScreen(slot))
        marks.keptClear = watchedSquare(*point, dpiAt(*point));
    showRunMarks(marks);
}

void onWatchStarted(const RECT&) {
    // The first pointer-moving injection is slow; made now, it is not the run's.
    warmPointerInput();
    showMarks();
    platform::holdStartPriority(true);
}

// Said while watching; the watch goes on. The marks follow the target.
std::string onWatchTick() {
    showMarks();
    return targetWarning();
}

void onChanged(int64_t changeSeenAt, const PreciseClock& clock) {
    triggeredRun = clickGridOnChange(changeSeenAt, clock);
}

void onWatchEnded() {
    hideRunMarks();
    platform::holdStartPriority(false);
}

std::vector<POINT> runPoints() {
    const RunMarks marks = previewRun(kRoutine).marks;
    std::vector<POINT> points = marks.gridPoints;
    if (marks.clientOrigin) points.push_back(*marks.clientOrigin);
    return points;
}

}  // namespace

void startScreenTriggeredRun() {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        showInfo("请先按“取坐标”取得目标窗口，再变色点击。");
        return;
    }
    triggeredRun.reset();
    const bool ran = runScreenTriggerDialog(watchedSlot(), {.watchStarted = onWatchStarted,
                                                            .watchTick = onWatchTick,
                                                            .changed = onChanged,
                                                            .watchEnded = onWatchEnded,
                                                            .runPoints = runPoints});
    // The box once the dialog has gone.
    if (ran && triggeredRun) reportGridRun(*triggeredRun);
}
