#include "steps/screen_triggers.h"

#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"

namespace e2e {

namespace {

const ExpectedDialogControl kScreenTriggerControls[] = {
    {"目标行", 目标行, "Static", 16, 16, 308, 20}, {"色块", 色块, "Static", 16, 44, 20, 20},
    {"颜色行", 颜色行, "Static", 44, 46, 280, 20}, {"状态行", 状态行, "Static", 16, 76, 308, 40},
    {"开始", 开始, "Button", 152, 128, 80, 30},    {"取消", 取消, "Button", 244, 128, 80, 30},
};

}  // namespace

// The state line counts the time watched ten times a second.
const ExpectedDialog kScreenTriggerDialog{kScreenTriggerControls, 340, 174, {目标行, 颜色行, 状态行}, 状态行};

HWND openScreenTriggerDialog(const Vostrel& app) { return openDialogWithKey(app, 'G', L"变色点击", 开始); }

bool startWatching(HWND dialog) {
    if (!clickWindow(dialogControl(dialog, 开始))) return false;
    return waitUntil([&] { return windowText(dialogControl(dialog, 状态行)).starts_with("正在看住第一个点"); },
                     kPromptly);
}

}  // namespace e2e
