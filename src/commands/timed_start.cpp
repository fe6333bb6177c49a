#include "commands/timed_start.h"

#include "app/grid_state.h"
#include "app/timed_start_dialog.h"
#include "commands/waiting_run.h"
#include "start/timed_start_model.h"

void startTimedRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再定时点击。");
        return;
    }
    WaitingRun run(context, {.label = "定时", .keptClear = nullptr, .priorityWhileWaiting = false});
    TimedStartModel model(run, context.standardTime);
    {
        const EscapeRoute escape(context.window, [&] { model.escapePressed(); });
        runTimedStartDialog(context.window, model);
    }
    if (model.handedOver()) run.runAt(model.runMoment());
    run.finish();
}
