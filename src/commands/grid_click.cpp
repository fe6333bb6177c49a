#include "commands/grid_click.h"

#include <optional>
#include <string>

#include "app/grid_state.h"
#include "app/start_time.h"
#include "app/window_services.h"
#include "commands/run_points.h"
#include "core/precise_wait.h"
#include "platform/platform.h"
#include "pointer/click.h"
#include "pointer/input_rights.h"

namespace {

constexpr int32_t kRoutine = 2;  // identifies this command in error boxes

// Why the target gets no click at all, or nothing when it can be clicked.
const char* refusal(HWND target) {
    // The system would accept every click and then drop it without a word.
    if (windowRefusesOurInput(target)) {
        return "目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击，所以没有点击。请以管理员身份运行 "
               "Vostrel。";
    }
    // Its points lie far off every screen (on Windows) or around its caption
    // bar (under Wine): every click would land on something else.
    if (platform::topLevelMinimized(target)) {
        return "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";
    }
    return nullptr;
}

void clickEveryPoint(ClickRun& run) {
    const HWND target = gridState.targetWindow;
    forEachRunPoint(kRoutine, [&](int32_t x, int32_t y) { return run.click(target, x, y); });
}

// In 64 bits: the grid's product does not fit 32.
int64_t clicksAsked() { return 1 + int64_t{gridState.columnCount} * gridState.rowCount; }

std::string progress(const ClickRun& run) {
    return "已停止：点击了 " + std::to_string(run.clicksMade()) + " 次，共 " + std::to_string(clicksAsked()) + " 次";
}

std::string skippedNote(const ClickRun& run) {
    return run.pointsSkipped() == 0 ? std::string()
                                    : "有 " + std::to_string(run.pointsSkipped()) + " 个点在屏幕之外，没有点击。";
}

// "15:00:00.000": a system time as the local clock reads it.
std::string localClock(int64_t time) { return formatTimeOfDay(localTimeOfDay(time), 3); }

// The line a timed run adds to its box: when it was set for, and when its
// first click went in.
std::string timing(const ClickRun& run, std::optional<int64_t> setTime) {
    if (!setTime || !run.firstClickTime()) return {};
    return "\r\n\r\n定时 " + localClock(*setTime) + "，第一次点击 " + localClock(*run.firstClickTime());
}

void report(const ClickRun& run, std::optional<int64_t> setTime) {
    switch (run.end()) {
        case ClickRun::End::completed:
            if (run.pointsSkipped() == 0) {
                showInfo("抢班完成" + timing(run, setTime));
            } else {
                showWarning("有 " + std::to_string(run.pointsSkipped()) + " 个点在屏幕之外，没有点击：点击了 " +
                            std::to_string(run.clicksMade()) + " 次，共 " + std::to_string(clicksAsked()) + " 次。" +
                            timing(run, setTime));
            }
            break;
        case ClickRun::End::stoppedByEscape:
            showInfo(progress(run) + (run.pointsSkipped() == 0 ? "" : "。" + skippedNote(run)));
            break;
        case ClickRun::End::refused:
            // Never "done": the user must know that nothing more was clicked.
            showWarning("系统拒绝了模拟点击，" + progress(run) + "。" + skippedNote(run) +
                        "\r\n\r\n屏幕锁定或出现管理员权限提示时无法点击；"
                        "目标程序以管理员身份运行时，Vostrel 也须以管理员身份运行。");
            break;
    }
}

// Everything a run does before its first click happens before `setTime`, if
// given, so that the first click follows the moment as closely as it can.
void runGrid(std::optional<int64_t> setTime) {
    if (const char* reason = refusal(gridState.targetWindow)) {
        showWarning(reason);
        return;
    }
    const bool escapeIsHotkey = claimEscapeKey();
    ClickRun run(escapeIsHotkey);
    std::optional<PreciseClock> clock;
    if (setTime) {
        clock = waitUntilDue(*setTime);
        if (!clock) {
            // Esc in the last moments: the moment is given up, with no click
            // and no box, and the held key must close nothing.
            swallowEscapePress();
            if (escapeIsHotkey) releaseEscapeKey();
            return;
        }
        run.stampFirstClick(*clock);
    }
    clickEveryPoint(run);
    run.finish();
    // A held key repeats: the hotkey keeps each repeat from the target until
    // the key is up, and only then is given back.
    if (run.end() == ClickRun::End::stoppedByEscape) swallowEscapePress();
    if (escapeIsHotkey) releaseEscapeKey();
    report(run, setTime);
}

}  // namespace

void clickGrid() { runGrid(std::nullopt); }

void clickGridAt(int64_t setTime) { runGrid(setTime); }
