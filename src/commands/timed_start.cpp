#include "commands/timed_start.h"

#include "app/grid_state.h"
#include "app/timed_start_dialog.h"
#include "commands/target_refresher.h"
#include "commands/waiting_run.h"
#include "commands/watched_slot.h"
#include "start/refresh_start_model.h"
#include "start/timed_start_model.h"

void startTimedRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再定时点击。");
        return;
    }
    // A refresh start's marks leave the cell it watches alone, and show the
    // button it clicks.
    const RefreshStartModel* refreshing = nullptr;
    const auto markRefresh = [&refreshing](RunMarks& marks) {
        if (refreshing == nullptr || !refreshing->chosen()) return;
        marks.keptClear = refreshing->cellOnScreen();
        marks.refreshButton = refreshing->buttonOnScreen();
    };
    WaitingRun run(context, {.label = "定时", .markStart = markRefresh, .priorityWhileWaiting = false});
    TargetRefresher refresher(run.prepared());
    RefreshStartModel refresh(watchedSlot(), context.refresh, run, run, refresher);
    refreshing = &refresh;
    TimedStartModel model(run, run, context.standardTime, refresh);
    {
        const EscapeRoute escape(context.window, [&] { model.escapePressed(); });
        runTimedStartDialog(context.window, model);
    }
    model.runHandedOver();
    run.finish();
}
