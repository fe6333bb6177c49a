#include "steps/timed_starts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/screen.h"

namespace e2e {

const ExpectedDialogControl kExpectedDialogControls[6] = {
    {"时间标签", 时间标签, "Static", 16, 20, 72, 20}, {"时间框", 时间框, "Edit", 92, 16, 140, 28},
    {"现在行", 现在行, "Static", 16, 56, 308, 20},    {"说明行", 说明行, "Static", 16, 80, 308, 40},
    {"开始", 开始, "Button", 152, 128, 80, 30},       {"取消", 取消, "Button", 244, 128, 80, 30},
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
    // A click in a field, as a user would: under Wine with no window manager,
    // the keyboard focus is not reliably back in the window after a box, and
    // SetForegroundWindow alone may leave it elsewhere.
    if (!clickWindow(app.control(编辑框1))) return nullptr;
    if (!waitUntil([&] { return GetForegroundWindow() == app.window() && app.focusedControl() == 编辑框1; },
                   kPromptly)) {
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

void expectDialogLayoutAt(HWND dialog, int dpi) {
    const auto at = [&](int length) { return length * dpi / 96; };
    for (const ExpectedDialogControl& expected : kExpectedDialogControls) {
        SCOPED_TRACE(expected.name);
        const HWND control = dialogControl(dialog, expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_STRCASEEQ(className(control).c_str(), expected.className);
        const RECT rect = rectInParent(control);
        EXPECT_EQ(rect.left, at(expected.x));
        EXPECT_EQ(rect.top, at(expected.y));
        EXPECT_EQ(rect.right - rect.left, at(expected.width));
        EXPECT_EQ(rect.bottom - rect.top, at(expected.height));
    }
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, at(kDialogClientWidth));
    EXPECT_EQ(client.bottom, at(kDialogClientHeight));
}

void expectDialogTextsInsideTheirBoxes(HWND dialog) {
    for (const int id : {时间标签, 现在行, 说明行}) {
        const HWND label = dialogControl(dialog, id);
        SCOPED_TRACE(windowText(label));
        const RECT box = windowRect(label);
        // The clock's line is redrawn ten times a second, so it never settles,
        // and a look may fall between its erase and its new text: take the
        // first look that finds the text.
        const std::optional<RECT> text =
            id == 现在行 ? waitForValue([&] { return darkPixelBounds(box); },
                                        [](const std::optional<RECT>& bounds) { return bounds.has_value(); }, kPromptly)
                         : settledDarkPixelBounds(box);
        ASSERT_TRUE(text.has_value()) << "no text drawn";
        EXPECT_GE(text->left, box.left);
        EXPECT_LT(text->right, box.right);
        EXPECT_GE(text->top, box.top);
        EXPECT_LT(text->bottom, box.bottom);
    }
}

void startWaitingWithMinimizedTarget(HWND dialog, HWND target) {
    setWindowText(dialogControl(dialog, 时间框), setTimeAhead(std::chrono::seconds(60)).text);
    sendMessage(dialog, WM_COMMAND, MAKEWPARAM(开始, BN_CLICKED),
                reinterpret_cast<LPARAM>(dialogControl(dialog, 开始)));
    ShowWindow(target, SW_SHOWMINNOACTIVE);
    const std::string line =
        waitForValue([&] { return windowText(dialogControl(dialog, 说明行)); },
                     [](const std::string& text) { return text.ends_with("\r\n目标窗口已最小化，请还原"); }, kPromptly);
    EXPECT_TRUE(line.starts_with("将于 ")) << line;
    EXPECT_TRUE(line.ends_with("\r\n目标窗口已最小化，请还原")) << line;
}

}  // namespace e2e
