#pragma once
// The dialog 定时点击: its controls at 100 % (96 DPI), in one table the
// dialog builds itself from and scales for its DPI as the main window does.

#include <array>
#include <cstdint>

#include "app/dialog_layout.h"

enum class TimedStartControl : int32_t {
    时间标签 = 101,  // "开始时间："
    时间框 = 102,    // the time field
    现在行 = 103,    // the system time, ten times a second
    说明行 = 104,    // what the typed time means, or the countdown and any warning
    开始 = 1,        // IDOK: the default button
    取消 = 2,        // IDCANCEL: also Esc
};

constexpr int32_t id(TimedStartControl control) { return static_cast<int32_t>(control); }

inline constexpr std::array<DialogControlLayout, 6> kTimedStartControls{{
    {id(TimedStartControl::时间标签), ControlKind::label, 16, 20, 72, 20, "开始时间："},
    {id(TimedStartControl::时间框), ControlKind::edit, 92, 16, 140, 28, ""},
    {id(TimedStartControl::现在行), ControlKind::label, 16, 56, 308, 20, ""},
    {id(TimedStartControl::说明行), ControlKind::label, 16, 80, 308, 40, ""},
    {id(TimedStartControl::开始), ControlKind::defaultButton, 152, 128, 80, 30, "开始"},
    {id(TimedStartControl::取消), ControlKind::button, 244, 128, 80, 30, "取消"},
}};

inline constexpr DialogLayout kTimedStartDialog{"定时点击", 340, 174, kTimedStartControls};
