#include "commands/screen_trigger.h"

#include <optional>

#include "app/grid_state.h"
#include "app/screen_trigger_dialog.h"
#include "commands/waiting_run.h"
#include "commands/watched_slot.h"
#include "core/display_dpi.h"
#include "start/screen_trigger_model.h"

void startScreenTriggeredRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再变色点击。");
        return;
    }
    const WatchedSlot slot = watchedSlot();
    // The marks leave the watched square alone: its pixels must be the target's own.
    const auto keepSquareClear = [slot](RunMarks& marks) {
        const std::optional<POINT> point = firstPointOnScreen(slot);
        if (point) marks.keptClear = watchedSquare(*point, dpiAt(*point));
    };
    WaitingRun run(context, {.label = "变色", .markStart = keepSquareClear, .priorityWhileWaiting = true});
    ScreenTriggerModel model(slot, run, run);
    {
        const EscapeRoute escape(context.window, [&] { model.escapePressed(); });
        runScreenTriggerDialog(context.window, model);
    }
    run.finish();
}
