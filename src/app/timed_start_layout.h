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
    刷新勾 = 111,      // "到点先刷新，第一个点变了再点击"
    按F5 = 112,        // refresh by F5 in the target's window
    点按钮 = 113,      // refresh by a click on the page's own button
    取刷新按钮 = 114,  // captures that button, as 取坐标 does the first point
    按钮行 = 115,      // which button, the capture's countdown, or why none
    每隔标签 = 116,    // "每隔"
    间隔框 = 117,      // seconds between refreshes
    再刷新标签 = 118,  // "秒再刷新，"
    最多等标签 = 119,  // "最多等"
    期限框 = 120,      // seconds after the moment
    秒标签 = 121,      // "秒"
    稳定标签 = 122,    // "稳定"
    稳定框 = 123,      // milliseconds the first point's look must hold
    毫秒标签 = 124,    // "毫秒"
    开始 = 1,          // IDOK: the default button
    取消 = 2,          // IDCANCEL: also Esc
};

constexpr int32_t id(TimedStartControl control) { return static_cast<int32_t>(control); }

inline constexpr std::array<DialogControlLayout, 26> kTimedStartControls{{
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
    // The refresh start's choices, in a column of their own at the right.
    {id(TimedStartControl::刷新勾), ControlKind::checkBox, 468, 16, 280, 22, "到点先刷新，第一个点变了再点击"},
    {id(TimedStartControl::按F5), ControlKind::firstRadio, 488, 48, 84, 22, "按 F5"},
    {id(TimedStartControl::点按钮), ControlKind::radio, 580, 48, 104, 22, "点刷新按钮"},
    {id(TimedStartControl::取刷新按钮), ControlKind::button, 488, 78, 100, 30, "取刷新按钮"},
    {id(TimedStartControl::按钮行), ControlKind::label, 488, 114, 260, 40, ""},
    {id(TimedStartControl::每隔标签), ControlKind::label, 488, 166, 32, 20, "每隔"},
    {id(TimedStartControl::间隔框), ControlKind::edit, 524, 162, 44, 28, ""},
    {id(TimedStartControl::再刷新标签), ControlKind::label, 574, 166, 80, 20, "秒再刷新，"},
    {id(TimedStartControl::最多等标签), ControlKind::label, 488, 200, 48, 20, "最多等"},
    {id(TimedStartControl::期限框), ControlKind::edit, 540, 196, 56, 28, ""},
    {id(TimedStartControl::秒标签), ControlKind::label, 602, 200, 20, 20, "秒"},
    {id(TimedStartControl::稳定标签), ControlKind::label, 488, 234, 32, 20, "稳定"},
    {id(TimedStartControl::稳定框), ControlKind::edit, 524, 230, 56, 28, ""},
    {id(TimedStartControl::毫秒标签), ControlKind::label, 586, 234, 32, 20, "毫秒"},
    {id(TimedStartControl::开始), ControlKind::defaultButton, 272, 222, 80, 30, "开始"},
    {id(TimedStartControl::取消), ControlKind::button, 364, 222, 80, 30, "取消"},
}};

inline constexpr DialogLayout kTimedStartDialog{"定时点击", 764, 268, kTimedStartControls};
