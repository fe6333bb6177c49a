#pragma once
// The refresh start's choices made in Vostrel's dialog 定时点击 as a user
// makes them: the check box ticked, F5 or the page's button chosen (the
// button captured with 取刷新按钮), the three fields typed. Shared by the
// tests, the benchmark and the demonstration.

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// What the user chooses.
struct RefreshChoice {
    bool byButton = false;  // 点刷新按钮 (captured first), else 按 F5
    std::string interval = "2";
    std::string deadline = "60";
    std::string stable = "100";
};

// In the open dialog: the choice made, with the pointer on `button` (a screen
// point) for the capture when by button, and back at `restingPoint` after.
// "" once made; otherwise what did not happen.
std::string chooseRefresh(HWND dialog, const RefreshChoice& choice, std::optional<POINT> button, POINT restingPoint);

}  // namespace e2e
