#include "commands/grid_click.h"

#include <algorithm>
#include <string>

#include "app/grid_state.h"
#include "commands/run_points.h"
#include "commands/target_checks.h"
#include "core/wrapping.h"
#include "platform/threads.h"
#include "pointer/geometry.h"
#include "pointer/home_keeper.h"
#include "start/start_time.h"

namespace {

constexpr int32_t kRoutine = 2;  // identifies this command in error boxes

// The screen points the run clicked, as they are now.
RunFootprint runFootprint() {
    const POINT base = offsetOrigin(gridState.targetWindow);
    RunFootprint footprint{base, {}, {}};
    for (int32_t i = 1; i <= gridState.columnCount; ++i) {
        footprint.xs.push_back(wrappingAdd(base.x, gridState.xList.at(i, {kRoutine, 1})));
    }
    for (int32_t j = 1; j <= gridState.rowCount; ++j) {
        footprint.ys.push_back(wrappingAdd(base.y, gridState.yList.at(j, {kRoutine, 2})));
    }
    std::sort(footprint.xs.begin(), footprint.xs.end());
    std::sort(footprint.ys.begin(), footprint.ys.end());
    return footprint;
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

// The line a run started by the clock or by the screen adds to its box: when
// it was started, and when its first click went in, on standard time when
// its moment was set on it. A refresh start also says how often it refreshed
// the page and when the first point changed.
std::string timing(const GridRunOutcome& outcome) {
    const ClickRun& run = *outcome.run;
    if (*outcome.startLabel == '\0' || !run.firstClickTime()) return {};
    const StartCue& cue = outcome.cue;
    const int64_t offset = cue.standardTime.value_or(0);
    const std::string clock = cue.standardTime ? "（标准时间）" : "";
    const std::string started = "\r\n\r\n" + std::string(outcome.startLabel) + " " + localClock(cue.startTime) + clock;
    const std::string firstClick = localClock(*run.firstClickTime() + offset);
    if (cue.refresh) {
        return started + (clock.empty() ? " " : "") + "刷新 " + std::to_string(cue.refresh->refreshes) +
               " 次，第一个点变了 " + localClock(cue.refresh->changeSeenAt + offset) + "，第一次点击 " + firstClick;
    }
    return started + "，第一次点击 " + firstClick + clock;
}

}  // namespace

void clickGrid(CommandContext& context) {
    PreparedRun prepared;
    prepared.refresh(std::nullopt, false);
    // Esc is the run's own while it clicks; a target that gets no click needs it not.
    const bool escapeIsHotkey = prepared.readiness()->verdict.refusal == nullptr && context.window.claimEscapeKey();
    const GridRunOutcome outcome = *prepared.run({}, {escapeIsHotkey, nullptr}, true);
    endGridRun(context, outcome, escapeIsHotkey);
    reportGridRun(context.window, outcome);
    context.pointerHome.stop();
}

void endGridRun(CommandContext& context, const GridRunOutcome& outcome, bool escapeClaimed) {
    if (outcome.run) context.pointerHome.keep(outcome.run->home(), outcome.run->aside(), runFootprint());
    // A held key repeats: the hotkey keeps each repeat from the target until
    // the key is up, and only then is given back.
    if (outcome.run && outcome.run->end() == ClickRun::End::stoppedByEscape) context.window.swallowEscapePress();
    if (escapeClaimed) context.window.releaseEscapeKey();
}

void reportGridRun(const WindowServices& window, const GridRunOutcome& outcome) {
    if (outcome.refusal != nullptr) {
        window.showWarning(outcome.refusal);
        return;
    }
    const ClickRun& run = *outcome.run;
    switch (run.end()) {
        case ClickRun::End::completed:
            if (run.pointsSkipped() == 0) {
                window.showInfo("抢班完成" + timing(outcome));
            } else {
                window.showWarning("有 " + std::to_string(run.pointsSkipped()) + " 个点在屏幕之外，没有点击：点击了 " +
                                   std::to_string(run.clicksMade()) + " 次，共 " + std::to_string(clicksAsked()) +
                                   " 次。" + timing(outcome));
            }
            break;
        case ClickRun::End::stoppedByEscape:
            window.showInfo(progress(run) + (run.pointsSkipped() == 0 ? "" : "。" + skippedNote(run)));
            break;
        case ClickRun::End::refused:
            // Never "done": the user must know that nothing more was clicked.
            window.showWarning("系统拒绝了模拟点击，" + progress(run) + "。" + skippedNote(run) +
                               "\r\n\r\n屏幕锁定或出现管理员权限提示时无法点击；"
                               "目标程序以管理员身份运行时，Vostrel 也须以管理员身份运行。");
            break;
    }
}
