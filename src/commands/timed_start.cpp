#include "commands/timed_start.h"

#include <optional>
#include <string>

#include "app/grid_state.h"
#include "app/timed_start_dialog.h"
#include "commands/grid_click.h"
#include "commands/run_preview.h"
#include "commands/target_checks.h"
#include "pointer/warm_up.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's: the marks are its points

void showMarks(CommandContext& context) { context.marks.show(previewRun(kRoutine).marks); }

}  // namespace

void startTimedRun(CommandContext& context) {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        context.window.showInfo("请先按“取坐标”取得目标窗口，再定时点击。");
        return;
    }
    const std::optional<int64_t> setTime =
        runTimedStartDialog(context.window, {.waitStarted =
                                                 [&] {
                                                     warmPointerInput();
                                                     showMarks(context);
                                                 },
                                             // Said while waiting; the wait goes on: the user can still put it right.
                                             // The run's marks follow the target meanwhile.
                                             .waitTick =
                                                 [&] {
                                                     showMarks(context);
                                                     return std::string(targetWarning());
                                                 },
                                             // Before the run's first click, and whenever the wait is given up.
                                             .waitEnded = [&] { context.marks.hide(); }});
    if (!setTime) return;
    warmPointerInput();
    clickGridAt(context, *setTime);
}
