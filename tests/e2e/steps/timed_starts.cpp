#include "steps/timed_starts.h"

#include <cstdio>

#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"

namespace e2e {

const ExpectedDialogControl kExpectedDialogControls[6] = {
    {"时间标签", 时间标签, "Static", 16, 20, 72, 20},
    {"时间框", 时间框, "Edit", 92, 16, 140, 28},
    {"现在行", 现在行, "Static", 16, 56, 308, 20},
    {"说明行", 说明行, "Static", 16, 80, 308, 40},
    {"开始", 开始, "Button", 152, 128, 80, 30},
    {"取消", 取消, "Button", 244, 128, 80, 30},
};

int64_t preciseSystemTime() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

std::string localClockText(int64_t systemTime) {
    FILETIME utc{static_cast<DWORD>(systemTime), static_cast<DWORD>(static_cast<uint64_t>(systemTime) >> 32)};
    SYSTEMTIME universal{}, local{};
    FileTimeToSystemTime(&utc, &universal);
    SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u.%03u", local.wHour, local.wMinute, local.wSecond,
                  local.wMilliseconds);
    return text;
}

SetTime setTimeAhead(milliseconds ahead) {
    const int64_t due = (preciseSystemTime() + ahead.count() * kUnitsPerMs) / kUnitsPerMs * kUnitsPerMs;
    return {localClockText(due), due};
}

int64_t systemTimeOfCounter(long long stamp) {
    LARGE_INTEGER frequency{}, counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const int64_t now = preciseSystemTime();
    const long long ticks = counter.QuadPart - stamp;
    return now - static_cast<int64_t>(static_cast<double>(ticks) * 1e7 / static_cast<double>(frequency.QuadPart));
}

HWND openTimedStartDialog(const Vostrel& app) {
    SetForegroundWindow(app.window());
    if (!waitUntil([&] { return GetForegroundWindow() == app.window() && app.focusedControl() != 0; }, kPromptly)) {
        return nullptr;
    }
    pressKey('T', {VK_CONTROL});
    const HWND dialog = waitForWindow(app.process().id(), L"#32770", L"定时点击", kPromptly);
    if (dialog == nullptr) return nullptr;
    const HWND field = GetDlgItem(dialog, 时间框);
    if (!waitUntil([&] { return focusedWindow(threadOf(dialog)) == field; }, kPromptly)) return nullptr;
    return dialog;
}

HWND dialogControl(HWND dialog, int id) { return GetDlgItem(dialog, id); }

}  // namespace e2e
