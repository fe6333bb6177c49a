#include "commands/target_checks.h"

#include "app/grid_state.h"
#include "platform/windows_rights.h"
#include "pointer/input_rights.h"

namespace {

// Gone, or its handle given to another window since: its offsets would be
// clicked on the bare screen, or on a window that is not the one captured.
bool targetGone(HWND target) {
    const std::optional<platform::WindowIdentity> now = platform::windowIdentity(target);
    return !now || !gridState.targetIdentity || *now != *gridState.targetIdentity;
}

}  // namespace

const char* runRefusal() {
    const HWND target = gridState.targetWindow;
    if (target == nullptr) return nullptr;
    if (targetGone(target)) return "目标窗口已经不在了，没有点击。请重新按“取坐标”。";
    // The system would accept every click and then drop it without a word.
    if (windowRefusesOurInput(target)) {
        return "目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击，所以没有点击。请以管理员身份运行 "
               "Vostrel。";
    }
    // Its points lie far off every screen (on Windows) or around its caption
    // bar (under Wine): every click would land on something else.
    if (platform::topLevelMinimized(target)) return "目标窗口已最小化，没有点击。请先还原目标窗口，再按“点击”。";
    return nullptr;
}

const char* targetWarning() {
    const HWND target = gridState.targetWindow;
    if (target == nullptr) return "";
    if (targetGone(target)) return "目标窗口已经不在了";
    if (platform::topLevelMinimized(target)) return "目标窗口已最小化，请还原";
    if (windowRefusesOurInput(target)) return "目标窗口属于以管理员身份运行的程序，系统会拦截点击";
    return "";
}
