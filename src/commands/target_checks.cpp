#include "commands/target_checks.h"

#include "app/grid_state.h"
#include "pointer/input_rights.h"

namespace {

constexpr const char* kGone = "目标窗口已经不在了，没有点击。请重新按“取坐标”。";
constexpr const char* kMinimized = "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";

// Gone, or its handle given to another window since: its offsets would be
// clicked on the bare screen, or on a window that is not the one captured.
bool targetGone(HWND target) {
    const std::optional<platform::WindowIdentity> now = platform::windowIdentity(target);
    return !now || !gridState.targetIdentity || *now != *gridState.targetIdentity;
}

}  // namespace

TargetVerdict judgeTarget() {
    const HWND target = gridState.targetWindow;
    if (target == nullptr) return {nullptr, "", {0, 0}};
    const platform::WindowOwner owner = platform::windowOwner(target);
    if (targetGone(target)) return {kGone, "目标窗口已经不在了", owner};
    // The system would accept every click and then drop it without a word.
    const bool refusesInput = windowRefusesOurInput(target);
    // Its points lie far off every screen (on Windows) or around its caption
    // bar (under Wine): every click would land on something else.
    const bool minimized = platform::topLevelMinimized(target);
    // A run says first what no user action fixes but rights; a waiting
    // dialog first what the user can put right while it waits.
    const char* refusal = refusesInput ? "目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击，所以没有点击。"
                                         "请以管理员身份运行 Vostrel。"
                          : minimized ? kMinimized
                                      : nullptr;
    const char* warning = minimized      ? "目标窗口已最小化，请还原"
                          : refusesInput ? "目标窗口属于以管理员身份运行的程序，系统会拦截点击"
                                         : "";
    return {refusal, warning, owner};
}

const char* refusalAtTheMoment(HWND target, const platform::WindowOwner& judgedOwner) {
    if (target == nullptr) return nullptr;
    if (platform::windowOwner(target) != judgedOwner) return kGone;
    if (platform::topLevelMinimized(target)) return kMinimized;
    return nullptr;
}
