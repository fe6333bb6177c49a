#include "commands/screen_trigger.h"

#include <optional>

#include "app/grid_state.h"
#include "app/screen_trigger_dialog.h"
#include "commands/waiting_run.h"
#include "core/display_dpi.h"
#include "core/wrapping.h"
#include "start/screen_trigger_model.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's: the slot is its first point

WatchedSlot watchedSlot() {
    // The spacing between the first two columns and rows, as the capture made them.
    const auto spacing = [](IntList& list, int32_t count) {
        return count >= 2 ? wrappingSub(list.at(2, {kRoutine, 1}), list.at(1, {kRoutine, 1})) : 0;
    };
    return {gridState.targetWindow, gridState.origin, spacing(gridState.xList, gridState.columnCount),
            spacing(gridState.yList, gridState.rowCount)};
}

}  // namespace

void startScreenTriggeredRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再变色点击。");
        return;
    }
    const WatchedSlot slot = watchedSlot();
    // The marks leave the watched square alone: its pixels must be the target's own.
    const auto watchedSquareNow = [slot]() -> std::optional<RECT> {
        const std::optional<POINT> point = firstPointOnScreen(slot);
        if (!point) return std::nullopt;
        return watchedSquare(*point, dpiAt(*point));
    };
    WaitingRun run(context, {.label = "变色", .keptClear = watchedSquareNow, .priorityWhileWaiting = true});
    ScreenTriggerModel model(slot, run);
    {
        const EscapeRoute escape(context.window, [&] { model.escapePressed(); });
        runScreenTriggerDialog(context.window, model);
    }
    run.finish();
}
