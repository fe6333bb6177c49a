#include "commands/timed_start.h"

#include <optional>
#include <string>

#include "app/grid_state.h"
#include "app/run_marks.h"
#include "app/timed_start_dialog.h"
#include "app/window_services.h"
#include "commands/grid_click.h"
#include "commands/run_preview.h"
#include "commands/target_checks.h"
#include "platform/platform.h"
#include "pointer/warm_up.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's: the marks are its points

void showMarks() { showRunMarks(previewRun(kRoutine).marks); }

void onWaitStarted() {
    warmPointerInput();
    showMarks();
}

// Said while waiting; the wait goes on: the user can still put it right. The
// run's marks follow the target meanwhile.
std::string onWaitTick() {
    showMarks();
    return targetWarning();
}

// Before the run's first click, and whenever the wait is given up.
void onWaitEnded() { hideRunMarks(); }

void runAtSetTime(int64_t setTime) {
    warmPointerInput();
    clickGridAt(setTime);
}

}  // namespace

void startTimedRun() {
    if (gridState.captureWaiting) return;  // it would hold the capture until it is over
    if (!gridState.captured) {
        showInfo("请先按“取坐标”取得目标窗口，再定时点击。");
        return;
    }
    const std::optional<int64_t> setTime =
        runTimedStartDialog({.waitStarted = onWaitStarted, .waitTick = onWaitTick, .waitEnded = onWaitEnded});
    if (setTime) runAtSetTime(*setTime);
}
