#include "commands/grid_click.h"

#include <string>

#include "app/grid_state.h"
#include "app/start_time.h"
#include "app/window_services.h"
#include "commands/run_points.h"
#include "pointer/click.h"

namespace {

constexpr int32_t kRoutine = 2;  // identifies this command in error boxes

void clickEveryPoint(ClickRun& run) {
    const HWND target = gridState.targetWindow;
    forEachRunPoint(kRoutine, [&](int32_t x, int32_t y) { return run.click(target, x, y); });
}

std::string progress(const ClickRun& run) {
    // In 64 bits: the grid's product does not fit 32.
    const int64_t asked = 1 + int64_t{gridState.columnCount} * gridState.rowCount;
    return "已停止：点击了 " + std::to_string(run.clicksMade()) + " 次，共 " + std::to_string(asked) + " 次";
}

// "15:00:00.000": a system time as the local clock reads it.
std::string localClock(int64_t time) { return formatTimeOfDay(localTimeOfDay(time), 3); }

void runGrid(const PreciseClock* clock, int64_t setTime) {
    ClickRun run;
    if (clock != nullptr) run.stampFirstClick(*clock);
    clickEveryPoint(run);
    run.finish();
    switch (run.end()) {
        case ClickRun::End::completed:
            if (clock != nullptr && run.firstClickTime()) {
                showInfo("抢班完成\r\n\r\n定时 " + localClock(setTime) + "，第一次点击 " +
                         localClock(*run.firstClickTime()));
            } else {
                showInfo("抢班完成");
            }
            break;
        case ClickRun::End::stoppedByEscape:
            swallowEscapePress();
            showInfo(progress(run));
            break;
        case ClickRun::End::refused:
            // Never "done": the user must know that nothing more was clicked.
            showWarning("系统拒绝了模拟点击，" + progress(run) +
                        "。\r\n\r\n屏幕锁定或出现管理员权限提示时无法点击；"
                        "目标程序以管理员身份运行时，Vostrel 也须以管理员身份运行。");
            break;
    }
}

}  // namespace

void clickGrid() { runGrid(nullptr, 0); }

void clickGridAt(int64_t setTime, const PreciseClock& clock) { runGrid(&clock, setTime); }
