#pragma once
// The dialog 定时点击: its controls at 100 % (96 DPI), in one table the
// dialog builds itself from and scales for its DPI as the main window does.

#include <array>
#include <cstdint>

enum class TimedStartControl : int32_t {
    时间标签 = 101,  // "开始时间："
    时间框 = 102,    // the time field
    现在行 = 103,    // the system time, ten times a second
    说明行 = 104,    // what the typed time means, or the countdown and any warning
    开始 = 1,        // IDOK: the default button
    取消 = 2,        // IDCANCEL: also Esc
};

enum class TimedStartControlKind { label, edit, defaultButton, button };

struct TimedStartControlLayout {
    TimedStartControl control;
    TimedStartControlKind kind;
    int32_t x, y, width, height;  // relative to the client area
    const char* text;             // UTF-8
};

constexpr int32_t kTimedStartClientWidth = 340;
constexpr int32_t kTimedStartClientHeight = 174;

constexpr std::array<TimedStartControlLayout, 6> kTimedStartControls{{
    {TimedStartControl::时间标签, TimedStartControlKind::label, 16, 20, 72, 20, "开始时间："},
    {TimedStartControl::时间框, TimedStartControlKind::edit, 92, 16, 140, 28, ""},
    {TimedStartControl::现在行, TimedStartControlKind::label, 16, 56, 308, 20, ""},
    {TimedStartControl::说明行, TimedStartControlKind::label, 16, 80, 308, 40, ""},
    {TimedStartControl::开始, TimedStartControlKind::defaultButton, 152, 128, 80, 30, "开始"},
    {TimedStartControl::取消, TimedStartControlKind::button, 244, 128, 80, 30, "取消"},
}};
