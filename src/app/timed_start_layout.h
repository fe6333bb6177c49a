#pragma once
// The dialog 定时点击: its controls at 100 % (96 DPI), in one table the
// dialog builds itself from and scales for its DPI as the main window does.
// The table's order is the order of the Tab key.

#include <array>
#include <cstdint>

#include "app/dialog_layout.h"

enum class TimedStartControl : int32_t {
    时间标签 = 101,    // "开始时间："
    时间框 = 102,      // the time field
    现在行 = 103,      // the clock shown, ten times a second
    说明行 = 104,      // what the typed time means, or the countdown and any warning
    提前标签 = 105,    // "提前（毫秒）："
    提前框 = 106,      // the adjustment field
    服务器标签 = 107,  // "时间服务器："
    服务器框 = 108,    // the time servers field
    对时 = 109,        // measures the standard time
    时钟行 = 110,      // which clock the times are on
    开始 = 1,          // IDOK: the default button
    取消 = 2,          // IDCANCEL: also Esc
};

constexpr int32_t id(TimedStartControl control) { return static_cast<int32_t>(control); }

inline constexpr std::array<DialogControlLayout, 12> kTimedStartControls{{
    {id(TimedStartControl::时间标签), ControlKind::label, 16, 20, 72, 20, "开始时间："},
    {id(TimedStartControl::时间框), ControlKind::edit, 92, 16, 140, 28, ""},
    {id(TimedStartControl::提前标签), ControlKind::label, 252, 20, 104, 20, "提前（毫秒）："},
    {id(TimedStartControl::提前框), ControlKind::edit, 360, 16, 84, 28, ""},
    {id(TimedStartControl::现在行), ControlKind::label, 16, 56, 428, 20, ""},
    {id(TimedStartControl::说明行), ControlKind::label, 16, 80, 428, 40, ""},
    {id(TimedStartControl::服务器标签), ControlKind::label, 16, 136, 84, 20, "时间服务器："},
    {id(TimedStartControl::服务器框), ControlKind::edit, 104, 132, 256, 28, ""},
    {id(TimedStartControl::对时), ControlKind::button, 368, 130, 76, 30, "对时(&S)"},
    {id(TimedStartControl::时钟行), ControlKind::label, 16, 170, 428, 40, ""},
    {id(TimedStartControl::开始), ControlKind::defaultButton, 272, 222, 80, 30, "开始"},
    {id(TimedStartControl::取消), ControlKind::button, 364, 222, 80, 30, "取消"},
}};

inline constexpr DialogLayout kTimedStartDialog{"定时点击", 460, 268, kTimedStartControls};
