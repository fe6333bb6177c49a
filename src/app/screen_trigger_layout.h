#pragma once
// The dialog 变色点击: its controls at 100 % (96 DPI), in one table the
// dialog builds itself from and scales for its DPI, as 定时点击 does.

#include <array>
#include <cstdint>

#include "app/dialog_layout.h"

enum class ScreenTriggerControl : int32_t {
    目标行 = 201,  // which point it watches
    色块 = 202,    // the watched square's colour now, as a filled square
    颜色行 = 203,  // and as a value
    状态行 = 204,  // what to do, or how long it has watched, and any warning
    开始 = 1,      // IDOK: the default button
    取消 = 2,      // IDCANCEL: also Esc
};

constexpr int32_t id(ScreenTriggerControl control) { return static_cast<int32_t>(control); }

inline constexpr std::array<DialogControlLayout, 6> kScreenTriggerControls{{
    {id(ScreenTriggerControl::目标行), ControlKind::label, 16, 16, 308, 20, ""},
    {id(ScreenTriggerControl::色块), ControlKind::drawnLabel, 16, 44, 20, 20, ""},
    {id(ScreenTriggerControl::颜色行), ControlKind::label, 44, 46, 280, 20, ""},
    {id(ScreenTriggerControl::状态行), ControlKind::label, 16, 76, 308, 40, ""},
    {id(ScreenTriggerControl::开始), ControlKind::defaultButton, 152, 128, 80, 30, "开始"},
    {id(ScreenTriggerControl::取消), ControlKind::button, 244, 128, 80, 30, "取消"},
}};

inline constexpr DialogLayout kScreenTriggerDialog{"变色点击", 340, 174, kScreenTriggerControls};
