#pragma once
// The steps of the screen trigger's tests: the dialog 变色点击 opened with
// Ctrl+G, its table at 100 %, and a watch begun with 开始.

#include <windows.h>

#include <string>

#include "steps/dialogs.h"
#include "support/vostrel.h"

namespace e2e {

extern const ExpectedDialog kScreenTriggerDialog;

// The slot's colours: grey before, green once it opens.
inline constexpr COLORREF kSlotGrey = RGB(200, 200, 200);
inline constexpr COLORREF kSlotGreen = RGB(48, 192, 64);

inline const std::string kBeforeWatching = "按“开始”后看住第一个点；请把鼠标移开这个点";

// Opens the dialog with Ctrl+G; returns it once 开始 has the focus, or nullptr.
HWND openScreenTriggerDialog(const Vostrel& app);
// Clicks 开始, and waits until the state line says that it watches.
bool startWatching(HWND dialog);

}  // namespace e2e
