#include "commands/screen_trigger.h"

#include <optional>
#include <string>
#include <vector>

#include "app/grid_state.h"
#include "app/screen_trigger_dialog.h"
#include "commands/grid_click.h"
#include "commands/run_preview.h"
#include "commands/target_checks.h"
#include "core/display_dpi.h"
#include "core/wrapping.h"
#include "platform/threads.h"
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

// The run's marks where the target is now, none inside the watched square:
// its pixels must be the target's own.
void showMarks(CommandContext& context) {
    RunMarks marks = previewRun(kRoutine).marks;
    const WatchedSlot slot = watchedSlot();
    if (const std::optional<POINT> point = firstPointOnScreen(slot))
        marks.keptClear = watchedSquare(*point, dpiAt(*point));
    context.marks.show(marks);
}

std::vector<POINT> runPoints() {
    const RunMarks marks = previewRun(kRoutine).marks;
    std::vector<POINT> points = marks.gridPoints;
    if (marks.clientOrigin) points.push_back(*marks.clientOrigin);
    return points;
}

}  // namespace

void startScreenTriggeredRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再变色点击。");
        return;
    }
    std::optional<GridRunOutcome> triggeredRun;
    const bool ran = runScreenTriggerDialog(
        context.window, watchedSlot(),
        {.watchStarted =
             [&](const RECT&) {
                 // The first pointer-moving injection is slow; made now, it is not the run's.
                 warmPointerInput();
                 showMarks(context);
                 platform::holdStartPriority(true);
             },
         // Said while watching; the watch goes on. The marks follow the target.
         .watchTick =
             [&] {
                 showMarks(context);
                 return std::string(targetWarning());
             },
         .changed = [&](int64_t changeSeenAt,
                        const PreciseClock& clock) { triggeredRun = clickGridOnChange(context, changeSeenAt, clock); },
         .watchEnded =
             [&] {
                 context.marks.hide();
                 platform::holdStartPriority(false);
             },
         .runPoints = runPoints});
    // The box once the dialog has gone.
    if (ran && triggeredRun) reportGridRun(context.window, *triggeredRun);
}
