#pragma once
// The identifiers of Vostrel's buttons, fields and labels, as a user-facing contract
// the tests look the controls up by (written here, not taken from the
// program, so a changed identifier fails the tests).

namespace e2e {

inline constexpr int 按钮1 = 369176450;
inline constexpr int 按钮2 = 369177861;
inline constexpr int 编辑框1 = 369177866;
inline constexpr int 编辑框2 = 369177868;
inline constexpr int 编辑框3 = 369177879;
inline constexpr int 编辑框4 = 369177877;
inline constexpr int 编辑框5 = 369177927;
inline constexpr int 编辑框6 = 369177925;
inline constexpr int 标签1 = 369177862;
inline constexpr int 标签2 = 369177867;
inline constexpr int 标签3 = 369177878;
inline constexpr int 标签4 = 369177880;
inline constexpr int 标签5 = 369177926;
inline constexpr int 标签6 = 369177928;

}  // namespace e2e

namespace e2e {

// The dialog 定时点击.
inline constexpr int 时间标签 = 101;
inline constexpr int 时间框 = 102;
inline constexpr int 现在行 = 103;
inline constexpr int 说明行 = 104;
inline constexpr int 提前标签 = 105;
inline constexpr int 提前框 = 106;
inline constexpr int 服务器标签 = 107;
inline constexpr int 服务器框 = 108;
inline constexpr int 对时 = 109;
inline constexpr int 时钟行 = 110;
inline constexpr int 刷新勾 = 111;
inline constexpr int 按F5 = 112;
inline constexpr int 点按钮 = 113;
inline constexpr int 取刷新按钮 = 114;
inline constexpr int 按钮行 = 115;
inline constexpr int 每隔标签 = 116;
inline constexpr int 间隔框 = 117;
inline constexpr int 再刷新标签 = 118;
inline constexpr int 最多等标签 = 119;
inline constexpr int 期限框 = 120;
inline constexpr int 秒标签 = 121;
inline constexpr int 稳定标签 = 122;
inline constexpr int 稳定框 = 123;
inline constexpr int 毫秒标签 = 124;
inline constexpr int 开始 = 1;  // IDOK
inline constexpr int 取消 = 2;  // IDCANCEL

}  // namespace e2e

namespace e2e {

// The dialog 变色点击; its 开始 and 取消 are the ones above.
inline constexpr int 目标行 = 201;
inline constexpr int 色块 = 202;
inline constexpr int 颜色行 = 203;
inline constexpr int 状态行 = 204;

}  // namespace e2e
