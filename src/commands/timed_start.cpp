#include "commands/timed_start.h"

#include <optional>
#include <string>

#include "app/grid_state.h"
#include "app/timed_start_dialog.h"
#include "app/window_services.h"
#include "commands/grid_click.h"
#include "core/precise_wait.h"
#include "platform/platform.h"
#include "pointer/input_rights.h"
#include "pointer/warm_up.h"

namespace {

void onWaitStarted() { warmPointerInput(); }

// Said while waiting; the wait goes on: the user can still put it right.
std::string onWaitTick() {
    const HWND target = gridState.targetWindow;
    if (target == nullptr) return {};
    if (!platform::windowExists(target)) return "目标窗口已经不在了";
    if (platform::windowMinimized(target)) return "目标窗口已最小化，请还原";
    if (windowRefusesOurInput(target)) return "目标窗口属于以管理员身份运行的程序，系统会拦截点击";
    return {};
}

void onWaitEnded() {}

void runAtSetTime(int64_t setTime) {
    warmPointerInput();
    const std::optional<PreciseClock> clock = waitUntilDue(setTime);
    if (!clock) {
        // Esc in the last moments: no click. The held key must close nothing.
        swallowEscapePress();
        return;
    }
    clickGridAt(setTime, *clock);
}

}  // namespace

void startTimedRun() {
    if (!gridState.captured) {
        showInfo("请先按“取坐标”取得目标窗口，再定时点击。");
        return;
    }
    const std::optional<int64_t> setTime =
        runTimedStartDialog({.waitStarted = onWaitStarted, .waitTick = onWaitTick, .waitEnded = onWaitEnded});
    if (setTime) runAtSetTime(*setTime);
}
